#pragma once

namespace taviro {

// SQLite's default file layer with two guards, made the default before the first connection
// opens (idempotent):
// - a database, journal, write-ahead log or shared-memory index whose name is a symbolic link or
//   anything but a regular file is refused, so that a link planted in place of one of them never
//   lets a write reach the file it points to;
// - the shared-memory index gets all its blocks before it is mapped: SQLite extends it by writing
//   one byte per 4 KiB page, which on a file system of smaller blocks leaves holes, and a write
//   into a hole of a full disk through the mapping kills the process (SIGBUS). A full disk is
//   reported as one instead.
void installGuardedVfs();

} // namespace taviro
