// The SSIP client against a small speech server of the test's own, on a Unix socket in a
// scratch folder: what it is asked to say, in which words and order, and what happens when the
// server is missing or stops answering.
#include "platform/ssip_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own for a socket. A socket's name is short (108 bytes), shorter
// than a test's own temporary folder may be: then it is made in /tmp instead.
std::string socketFolder() {
    fs::path base = fs::temp_directory_path();
    if (base.string().size() > 60) base = "/tmp";
    std::string pattern = (base / "marlovinta-ssip.XXXXXX").string();
    return mkdtemp(pattern.data());
}

// A speech server that records every command and body it gets; `answering` false makes it take
// the connection and then say nothing.
class FakeSpeechServer {
public:
    explicit FakeSpeechServer(bool answering) : answering_(answering) {
        folder_ = socketFolder();
        path_ = folder_ + "/speechd.sock";
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        worker_ = std::thread([this] { serve(); });
    }
    ~FakeSpeechServer() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        if (client_ >= 0) shutdown(client_, SHUT_RDWR);
        worker_.join();
        if (client_ >= 0) close(client_);
        fs::remove_all(folder_);
    }
    const std::string& path() const { return path_; }
    // Every command line, and each SPEAK body as "BODY:" and its lines joined by "|".
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> held(lock_);
        return received_;
    }

private:
    void reply(const std::string& text) {
        if (answering_) (void)send(client_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    void serve() {
        client_ = accept(listener_, nullptr, nullptr);
        if (client_ < 0) return;
        std::string buffer;
        bool inBody = false;
        std::string body;
        char chunk[256];
        for (;;) {
            const std::size_t end = buffer.find("\r\n");
            if (end == std::string::npos) {
                const ssize_t got = recv(client_, chunk, sizeof chunk, 0);
                if (got <= 0) return;
                buffer.append(chunk, static_cast<std::size_t>(got));
                continue;
            }
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            std::lock_guard<std::mutex> held(lock_);
            if (inBody) {
                if (line == ".") {
                    received_.push_back("BODY:" + body);
                    body.clear();
                    inBody = false;
                    reply("225-1\r\n225 OK MESSAGE QUEUED\r\n");
                } else {
                    body += (body.empty() ? "" : "|") + line;
                }
            } else {
                received_.push_back(line);
                if (line == "SPEAK") {
                    inBody = true;
                    reply("230 OK RECEIVING DATA\r\n");
                } else if (line == "QUIT") {
                    reply("231 HAPPY HACKING\r\n");
                } else {
                    reply("2" + std::string(line.starts_with("CANCEL") ? "10" : "08") +
                          "-note\r\n2" + std::string(line.starts_with("CANCEL") ? "10" : "08") +
                          " OK\r\n");
                }
            }
        }
    }

    bool answering_;
    std::string folder_;
    std::string path_;
    int listener_ = -1;
    int client_ = -1;
    std::mutex lock_;
    std::vector<std::string> received_;
    std::thread worker_;
};

TEST(SsipClientTest, SaysEachTextInOrderAsPlainTextAndCancelsForANewScreen) {
    FakeSpeechServer server(true);
    speechStart(server.path());
    speechSay("GAME OPTIONS\nA  PLAY", true);
    speechSay(".hidden line\n<speak>hi</speak>", false);
    speechSay("tab\there\x1b[0m", false);
    speechStop();
    EXPECT_FALSE(speechFailed());
    const std::vector<std::string> said = server.received();
    ASSERT_GE(said.size(), 4u);
    EXPECT_TRUE(said[0].starts_with("SET SELF CLIENT_NAME ") &&
                said[0].ends_with(":marlovinta:game"));
    EXPECT_EQ(said[1], "SET SELF SSML_MODE off");
    // The interrupt comes first, lost texts of the old screen may go, but the last two of the
    // new screen arrive as they were queued.
    EXPECT_EQ(said[2], "CANCEL SELF");
    const std::vector<std::string> rest(said.begin() + 2, said.end());
    const std::vector<std::string> expected = {
        "CANCEL SELF",
        "SPEAK",
        "BODY:GAME OPTIONS|A  PLAY",
        "SPEAK",
        "BODY:..hidden line|<speak>hi</speak>",
        "SPEAK",
        "BODY:tab here [0m",
        "QUIT",
    };
    EXPECT_EQ(rest, expected);
}

TEST(SsipClientTest, WithoutAServerItSaysSoOnceAndTakesTextsOnWithoutWaiting) {
    const std::string folder = socketFolder();
    const std::string missing = folder + "/speechd.sock";
    testing::internal::CaptureStderr();
    speechStart(missing);
    for (int i = 0; i < 100; ++i) speechSay("text", false);
    speechStop();
    fs::remove_all(folder);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(speechFailed());
    EXPECT_EQ(errors, "marlovinta: no speech-dispatcher at " + missing +
                          " (No such file or directory); the game plays on without speech\n");
}

TEST(SsipClientTest, AServerThatStopsAnsweringIsLeftAndSaidOnce) {
    FakeSpeechServer server(false);
    testing::internal::CaptureStderr();
    speechStart(server.path());
    // Far more than the queue holds: each returns at once, the oldest go.
    for (std::size_t i = 0; i < 10 * SPEECH_QUEUE_LIMIT; ++i) speechSay("text", false);
    speechStop();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(speechFailed());
    EXPECT_EQ(errors, "marlovinta: speech-dispatcher at " + server.path() +
                          " does not answer as one; the game plays on without speech\n");
}

TEST(SsipClientTest, SpeakBodyIsDotStuffedAndFreeOfControls) {
    struct Case {
        const char* text;
        const char* body;
    };
    const Case cases[] = {
        {"one line", "one line\r\n.\r\n"},
        {"a\nb", "a\r\nb\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
        {"..x\n.", "...x\r\n..\r\n.\r\n"},
        {"bell\a\r", "bell  \r\n.\r\n"},
        {"c1 \xC2\x85 end", "c1    end\r\n.\r\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9\r\n.\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ssipSpeakBody(c.text), c.body) << c.text;
}

TEST(SsipClientTest, SocketIsFoundAsSpeechDispatcherFindsIt) {
    struct Case {
        const char* address;  // SPEECHD_ADDRESS, or null for unset
        const char* runtime;  // XDG_RUNTIME_DIR, or null
        const char* socket;
    };
    const Case cases[] = {
        {"unix_socket:/run/x/s.sock", "/run/user/7", "/run/x/s.sock"},
        {nullptr, "/run/user/7", "/run/user/7/speech-dispatcher/speechd.sock"},
        {"unix_socket", "/run/user/7", "/run/user/7/speech-dispatcher/speechd.sock"},
        {nullptr, nullptr, "/home/p/.cache/speech-dispatcher/speechd.sock"},
        {"inet_socket:localhost:6560", "/run/user/7", ""},
    };
    // The process's own variables, put back after.
    const char* names[] = {"SPEECHD_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    const auto put = [](const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        put("SPEECHD_ADDRESS", c.address);
        put("XDG_RUNTIME_DIR", c.runtime);
        put("XDG_CACHE_HOME", nullptr);
        put("HOME", "/home/p");
        std::string why;
        EXPECT_EQ(speechDispatcherSocket(&why), c.socket) << (c.address ? c.address : "-");
        EXPECT_EQ(why.empty(), std::string(c.socket) != "");
    }
    for (std::size_t i = 0; i < saved.size(); ++i)
        put(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
