// Every test process runs in folders of its own: a home, the XDG folders and a temporary folder,
// made fresh below $MARLOVINTA_TEST_FOLDERS (the build tree's, set for every test) or else the
// temporary folder, and removed when the process ends. So no test reads or writes the files of
// whoever runs the suite, nor a fixed name in /tmp, also when a test program is started by hand.
// Linked into every test program on its own (not through a library, which would drop it).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class OwnFolders {
public:
    OwnFolders() {
        std::string root = valueOf("MARLOVINTA_TEST_FOLDERS");
        std::error_code ignored;
        if (!root.empty()) std::filesystem::create_directories(root, ignored);
        // Root's tests hand a game folder to "nobody" and reach it as nobody: below a folder
        // closed to others (a build tree in /root) they would fail, so they take /tmp's.
        if (root.empty() || (geteuid() == 0 && !othersMayPass(root))) root = valueOf("TMPDIR");
        if (root.empty()) root = "/tmp";
        std::string pattern = root + "/marlovinta-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) stop("cannot make a folder of its own in " + root);
        made = pattern;
        // Others may pass through to a folder of the temporary one, as through /tmp.
        chmod(made.c_str(), 0711);
        const struct {
            const char* variable;
            const char* name;
        } folders[] = {{"HOME", "home"},
                       {"XDG_CONFIG_HOME", "config"},
                       {"XDG_DATA_HOME", "data"},
                       {"XDG_CACHE_HOME", "cache"},
                       {"XDG_STATE_HOME", "state"},
                       {"XDG_RUNTIME_DIR", "runtime"},
                       {"TMPDIR", "tmp"}};
        for (const auto& folder : folders) {
            const std::string path = made + "/" + folder.name;
            const bool shared = folder.variable == std::string("TMPDIR");
            if (mkdir(path.c_str(), 0700) != 0 || (shared && chmod(path.c_str(), 01777) != 0))
                stop("cannot make " + path);
            setenv(folder.variable, path.c_str(), 1);
        }
        // What else would lead the game under test to the player's files.
        for (const char* variable : {"XCOMPOSECACHE", "MARLOVINTA_RECORD", "MARLOVINTA_FULLSCREEN"})
            unsetenv(variable);
    }

    // Only the process that made them: a forked child that exits leaves them to its parent.
    ~OwnFolders() {
        if (getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }

    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

private:
    static std::string valueOf(const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr ? value : "";
    }

    static bool othersMayPass(const std::string& folder) {
        for (std::filesystem::path path = std::filesystem::absolute(folder);;
             path = path.parent_path()) {
            struct stat info {};
            if (stat(path.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
            if (path == path.root_path()) return true;
        }
    }

    // Never run a test in the real folders.
    [[noreturn]] static void stop(const std::string& why) {
        std::fprintf(stderr, "test folders: %s\n", why.c_str());
        std::_Exit(1);
    }

    const pid_t owner = getpid();
    std::string made;
};

const OwnFolders ownFolders;

}  // namespace
