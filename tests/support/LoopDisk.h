#pragma once

#include <QString>

namespace taviro {

// An ext4 file system in an image file, mounted through a loop device in the test's own mount
// namespace (see PrivateMounts; needs root). A copy of the image taken while it is mounted holds
// what the file system had handed to its disk by then and nothing of its page cache: the disk as a
// power cut at that moment would leave it.
class LoopDisk
{
public:
    // Makes a file system of `bytes` in `image` and mounts it on `folder`; isMounted() says
    // whether that worked, reason() why not.
    LoopDisk(const QString& image, const QString& folder, qint64 bytes);
    // Mounts an existing image (such as a copy) on `folder`, replaying its journal.
    LoopDisk(const QString& image, const QString& folder);
    ~LoopDisk();
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString folder() const { return m_folder; }
    // The image as it stands on the loop device's side this moment, into `copy`.
    bool snapshot(const QString& copy) const;
    void unmount();

private:
    bool run(const QString& program, const QStringList& arguments);
    bool mount();

    QString m_image;
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};

} // namespace taviro
