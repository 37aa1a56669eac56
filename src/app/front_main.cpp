// taviro: the command line's front, on the C library alone. A status bar asks `taviro status
// --json` every few seconds, and while a recorder runs that answer is already published in the
// profile: reading it costs a fraction of loading Qt. So this program answers `status`, `totals`
// and `accounts` from the published file when it understands every word of the call and the
// answer is current, and hands everything else (other commands, help, errors, --headless, the
// desktop program, an answer not published) to taviro-cli, which answers the same the long way.
#include "published/PublishedLookup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

using namespace taviro;

namespace {

// What a call asks for, spelled as the published answers' keys spell it:
// "<command> <json|csv|table|names> <account in lower case>".
struct Call
{
    const char* command = nullptr;
    const char* format = "table";
    const char* account = nullptr;
    bool alert = false;
};

bool isWord(const char* word, const char* expected)
{
    return std::strcmp(word, expected) == 0;
}

// Only plain ASCII names are looked up here: the published keys fold the letter case of every
// script, which takes tables this program does not carry.
bool plainName(const char* name)
{
    bool visible = false;
    for (const char* letter = name; *letter != '\0'; ++letter) {
        if (*letter < ' ' || *letter > '~') {
            return false;
        }
        visible = visible || *letter != ' ';
    }
    return visible;
}

// The call's words, when each one is understood exactly as taviro-cli reads it and the call is
// valid there; anything else is left to taviro-cli, errors included.
bool readCall(int argc, char* argv[], Call* call)
{
    if (argc < 2) {
        return false;
    }
    const char* command = argv[1];
    const bool status = isWord(command, "status");
    const bool totals = isWord(command, "totals");
    const bool accounts = isWord(command, "accounts");
    if (!status && !totals && !accounts) {
        return false;
    }
    call->command = command;
    bool json = false;
    bool csv = false;
    bool names = false;
    for (int index = 2; index < argc; ++index) {
        const char* word = argv[index];
        bool* flag = isWord(word, "--json")                ? &json
                     : isWord(word, "--csv")               ? &csv
                     : isWord(word, "--names") && accounts ? &names
                     : isWord(word, "--alert") && status   ? &call->alert
                                                           : nullptr;
        if (flag != nullptr) {
            if (*flag) {
                return false;
            }
            *flag = true;
            continue;
        }
        if (accounts || call->account != nullptr) {
            return false;
        }
        if (isWord(word, "--account") && index + 1 < argc) {
            call->account = argv[++index];
        } else if (std::strncmp(word, "--account=", 10) == 0) {
            call->account = word + 10;
        } else {
            return false;
        }
        if (!plainName(call->account)) {
            return false;
        }
    }
    if ((json && csv) || (names && (json || csv))) {
        return false;
    }
    call->format = names ? "names" : json ? "json" : csv ? "csv" : "table";
    return true;
}

// The profile folder as taviro-cli finds it: $TAVIRO_HOME, else $XDG_DATA_HOME/taviro, else
// ~/.local/share/taviro. Only a plain absolute path is taken; one that needs cleaning or decoding
// is left to taviro-cli.
bool profileFolder(char* folder, std::size_t capacity)
{
    const char* home = std::getenv("TAVIRO_HOME");
    int length = 0;
    if (home != nullptr && *home != '\0') {
        length = std::snprintf(folder, capacity, "%s", home);
    } else if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        length = std::snprintf(folder, capacity, "%s/taviro", data);
    } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
        length = std::snprintf(folder, capacity, "%s/.local/share/taviro", user);
    }
    if (length <= 0 || std::size_t(length) >= capacity || folder[0] != '/') {
        return false;
    }
    for (const char* letter = folder; *letter != '\0'; ++letter) {
        if (*letter < ' ' || *letter > '~') {
            return false;
        }
        // "." and ".." would be resolved by name there and through links here.
        if (letter[0] == '/' && letter[1] == '.' &&
            (letter[2] == '/' || letter[2] == '\0' ||
             (letter[2] == '.' && (letter[3] == '/' || letter[3] == '\0')))) {
            return false;
        }
    }
    return true;
}

bool writeAll(const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text += written;
        length -= std::size_t(written);
    }
    return true;
}

// The published answer's exit status, or -1 when there is no current answer to give.
int answerFromPublished(const Call& call)
{
    char folder[PATH_MAX];
    if (!profileFolder(folder, sizeof folder)) {
        return -1;
    }
    char key[PublishedFile::MostKeyBytes];
    const int keyLength = std::snprintf(key, sizeof key, "%s %s %s", call.command, call.format,
                                        call.account != nullptr ? call.account : "");
    if (keyLength <= 0 || std::size_t(keyLength) >= sizeof key) {
        return -1;
    }
    for (char* letter = key; *letter != '\0'; ++letter) {
        if (*letter >= 'A' && *letter <= 'Z') {
            *letter = char(*letter - 'A' + 'a');
        }
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    char today[16];
    if (::localtime_r(&now.tv_sec, &local) == nullptr ||
        std::strftime(today, sizeof today, "%Y-%m-%d", &local) != 10) {
        return -1;
    }
    PublishedLookup lookup(folder);
    PublishedFile::Answer answer;
    if (!lookup.find(key, std::size_t(keyLength), now.tv_sec * 1000LL + now.tv_nsec / 1'000'000, today,
                     &answer)) {
        return -1;
    }
    writeAll(answer.text, answer.length);
    return call.alert ? answer.alertExit : 0;
}

// taviro-cli beside this program (the build tree, or a copy installed by hand), else where the
// package puts it.
void handOver(char* argv[])
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = '\0';
        if (char* slash = std::strrchr(self, '/');
            slash != nullptr && std::size_t(slash - self) + sizeof "/taviro-cli" <= sizeof self) {
            std::memcpy(slash, "/taviro-cli", sizeof "/taviro-cli");
            if (::access(self, X_OK) == 0) {
                ::execv(self, argv);
            }
        }
    }
    ::execv(TAVIRO_CLI_PATH, argv);
    std::fprintf(stderr, "taviro: %s: %s\n", TAVIRO_CLI_PATH, std::strerror(errno));
}

} // namespace

int main(int argc, char* argv[])
{
    Call call;
    if (readCall(argc, argv, &call)) {
        if (const int exitStatus = answerFromPublished(call); exitStatus >= 0) {
            return exitStatus;
        }
    }
    handOver(argv);
    return 127;
}
