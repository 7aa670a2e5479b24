// The SSIP client: a queue the game fills and a thread that empties it into the server's socket.
// Every exchange has a deadline; a server that misses one is closed and said to be gone once.
#include "platform/ssip_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// The longest a server may take to take a command or answer it.
constexpr std::chrono::milliseconds REPLY_TIME{2000};
// At the end of the game, how long what is still queued may take to be handed over.
constexpr std::chrono::milliseconds FLUSH_TIME{2000};
// Relative on purpose: speechDispatcherSocket puts the folder it settles on in front of it.
constexpr const char* SOCKET_BELOW = "speech-dispatcher/speechd.sock";

// One text waiting for the worker, kept as its own copy so that the caller's view may end once
// speechSay returns.
struct Queued {
    std::string text;
    bool interrupt;
};

// State shared by the game's thread and the worker. `lock` guards the queue, `running` and
// `stopping`; `failed` is atomic, so speechSay and speechFailed read it without the lock.
struct Speech {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Queued> queue;
    // True from speechStart until speechStop has joined the worker, even if the worker gave up
    // long before. After a failure, a new start therefore needs a speechStop first.
    bool running = false;
    bool stopping = false;
    std::atomic<bool> failed{false};
    std::thread worker;
};
// Lives until the program exits. Destroying a std::thread that was never joined calls
// std::terminate, so every speechStart needs its speechStop, also after a failure.
Speech speech;

// Each call in talk lies on a path that then ends the thread, which keeps the message to one per
// run.
void sayGone(const std::string& why) {
    speech.failed = true;
    std::fprintf(stderr, "marlovinta: %s; the game plays on without speech\n", why.c_str());
}

// A relative path counts as unset and gives "", so the caller goes on to its next choice.
std::string absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// One connection to the server: its socket and what it sent that is not read yet.
struct Connection {
    int socket = -1;
    std::string received;
};

// Recomputes the time left on each turn, so a signal that interrupts poll does not extend the
// deadline. Less than a whole millisecond left counts as none.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{socket, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        // A hang-up or error also counts as ready: the send, recv or getsockopt that follows then
        // finds out what happened.
        if (ready > 0) return (watched.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// The socket does not block, so send may take only part of the bytes; what it took is cut off the
// front and the rest tried again, all under one deadline.
bool sendAll(Connection& connection, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a server that has closed its end would raise SIGPIPE
        // and by default end the game.
        const ssize_t sent = send(connection.socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            waitFor(connection.socket, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// The code of the server's answer ("NNN text" ends it, "NNN-text" lines come before), or 0
// when none came in time.
int readReply(Connection& connection, Clock::time_point deadline) {
    // Looks through the lines already received before it waits for more. With "250-a" and "250 OK"
    // both in, the first has "-" as its fourth character and is passed over, the second gives 250.
    for (;;) {
        std::size_t start = 0;
        for (std::size_t end; (end = connection.received.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = connection.received.substr(start, end - start);
            if (line.size() >= 4 && line[3] == ' ') {
                // Removes only up to the end of this answer; bytes after it stay for the next
                // call.
                connection.received.erase(0, end + 1);
                return std::atoi(line.substr(0, 3).c_str());
            }
        }
        // Drops the complete lines that did not end the answer but keeps a line cut off halfway,
        // which the next recv continues.
        connection.received.erase(0, start);
        if (!waitFor(connection.socket, POLLIN, deadline)) return 0;
        char buffer[512];
        const ssize_t got = recv(connection.socket, buffer, sizeof buffer, 0);
        // Zero bytes means that the server closed the connection, so no answer can follow.
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return 0;
        }
        connection.received.append(buffer, static_cast<std::size_t>(got));
    }
}

// Sends a command (or a SPEAK body) and reads the answer; true for an answer of success (2xx).
bool exchange(Connection& connection, std::string_view bytes) {
    // One deadline covers both sending and answering, so an exchange as a whole gets REPLY_TIME,
    // not each half of it.
    const Clock::time_point deadline = Clock::now() + REPLY_TIME;
    if (!sendAll(connection, bytes, deadline)) return false;
    const int code = readReply(connection, deadline);
    return code >= 200 && code < 300;
}

// On failure `why` is set and the socket may still be open; talk closes it on every path.
bool connectTo(Connection& connection, const std::string& path, std::string& why) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // ">=" leaves room for the terminating zero, which the memcpy below copies too.
    if (path.size() >= sizeof address.sun_path) {
        why = "the socket's name is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    connection.socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection.socket < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (connect(connection.socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
        0)
        return true;
    if (errno != EINPROGRESS && errno != EAGAIN) {
        why = std::strerror(errno);
        return false;
    }
    // A connect still under way reports its outcome through SO_ERROR once the socket is writable;
    // writable alone does not mean connected. If `error` is still 0 on failure, the wait ran out
    // or the query failed.
    int error = 0;
    socklen_t size = sizeof error;
    if (!waitFor(connection.socket, POLLOUT, Clock::now() + REPLY_TIME) ||
        getsockopt(connection.socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        why = error != 0 ? std::strerror(error) : "it does not answer";
        return false;
    }
    return true;
}

// The client's name for the server's lists: user, program, part; SSIP separates them by ":".
std::string clientName() {
    // Keeps only letters, digits, "_" and "-", so neither a ":" nor a line end in USER can break
    // up the command: "ann.b" gives "annb:marlovinta:game".
    std::string user;
    const char* name = std::getenv("USER");
    for (const char* c = name != nullptr ? name : ""; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' || *c == '-') user += *c;
    return (user.empty() ? std::string("user") : user) + ":marlovinta:game";
}

// Up to three exchanges, each with its own deadline. The body goes out only after SPEAK was
// accepted, since otherwise the server would read the text as commands.
bool speak(Connection& connection, const Queued& item) {
    if (item.interrupt && !exchange(connection, "CANCEL SELF\r\n")) return false;
    return exchange(connection, "SPEAK\r\n") && exchange(connection, ssipSpeakBody(item.text));
}

// The worker thread's whole life: connect, introduce itself, then speak the queue until told to
// stop or an exchange fails. It takes `path` by value because the caller's string may be gone
// before the thread runs.
void talk(std::string path) {
    Connection connection;
    std::string why;
    if (!connectTo(connection, path, why)) {
        sayGone("no speech-dispatcher at " + path + " (" + why + ")");
    } else if (!exchange(connection, "SET SELF CLIENT_NAME " + clientName() + "\r\n")) {
        sayGone("speech-dispatcher at " + path + " does not answer as one");
    } else {
        // Whatever the player typed stays text: no markup is ever read from it.
        (void)exchange(connection, "SET SELF SSML_MODE off\r\n");
        // The maximum stands for "not stopping yet"; the first pass that sees `stopping` replaces
        // it with the real end, and later passes leave that alone.
        Clock::time_point flushEnds = Clock::time_point::max();
        for (;;) {
            std::unique_lock<std::mutex> held(speech.lock);
            // The condition is tested before sleeping, so texts queued while the connection was
            // being made are not missed.
            speech.wake.wait(held, [] { return speech.stopping || !speech.queue.empty(); });
            if (speech.stopping && flushEnds == Clock::time_point::max())
                flushEnds = Clock::now() + FLUSH_TIME;
            // An empty queue here means that stopping was asked for. The time is checked only
            // between texts, so one already being sent still runs to its own deadlines.
            if (speech.queue.empty() || Clock::now() > flushEnds) break;
            const Queued item = std::move(speech.queue.front());
            speech.queue.pop_front();
            // Released before talking to the server; held through an exchange, it would make
            // speechSay wait for the reply.
            held.unlock();
            if (!speak(connection, item)) {
                sayGone("speech-dispatcher at " + path + " stopped answering");
                break;
            }
        }
        // After a failure QUIT would only wait for another answer that is not coming.
        if (!speech.failed) (void)exchange(connection, "QUIT\r\n");
    }
    if (connection.socket >= 0) close(connection.socket);
    std::lock_guard<std::mutex> held(speech.lock);
    speech.queue.clear();
}

}  // namespace

// Three outcomes for SPEECHD_ADDRESS: "unix_socket:/run/a.sock" gives "/run/a.sock"; a bare
// "unix_socket", with or without the colon, falls through to the default folders; anything else,
// "unix_sockets" included, is refused.
std::string speechDispatcherSocket(std::string* why) {
    const char* address = std::getenv("SPEECHD_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        const std::string_view given = address;
        constexpr std::string_view UNIX_SOCKET = "unix_socket";
        if (given.starts_with(UNIX_SOCKET) &&
            (given.size() == UNIX_SOCKET.size() || given[UNIX_SOCKET.size()] == ':')) {
            if (given.size() > UNIX_SOCKET.size() + 1)
                return std::string(given.substr(UNIX_SOCKET.size() + 1));
        } else {
            if (why != nullptr)
                *why = "SPEECHD_ADDRESS names no Unix socket (" + std::string(given) + ")";
            return {};
        }
    }
    std::string folder = absoluteFolder("XDG_RUNTIME_DIR");
    if (folder.empty()) {
        folder = absoluteFolder("XDG_CACHE_HOME");
        if (folder.empty() && !absoluteFolder("HOME").empty())
            folder = absoluteFolder("HOME") + "/.cache";
    }
    if (folder.empty()) {
        if (why != nullptr) *why = "no XDG_RUNTIME_DIR or HOME to find speech-dispatcher in";
        return {};
    }
    return folder + "/" + SOCKET_BELOW;
}

// Returns before it is known whether the server answers; speechFailed tells later. The flags are
// reset here so that a client once stopped can start again.
void speechStart(const std::string& socketPath) {
    std::lock_guard<std::mutex> held(speech.lock);
    if (speech.running) return;
    speech.running = true;
    speech.stopping = false;
    speech.failed = false;
    speech.worker = std::thread(talk, socketPath);
}

// Does nothing before speechStart, after a failure or once stopping has begun. An interrupting
// text empties the queue here, and speak sends CANCEL SELF for what the server already has.
void speechSay(std::string_view text, bool interrupt) {
    if (speech.failed) return;
    std::lock_guard<std::mutex> held(speech.lock);
    if (!speech.running || speech.stopping) return;
    // What was waiting belongs to a screen that is gone.
    if (interrupt) speech.queue.clear();
    // Makes room before adding: with 16 waiting, the oldest goes and the new one is the sixteenth.
    if (speech.queue.size() >= SPEECH_QUEUE_LIMIT) speech.queue.pop_front();
    speech.queue.push_back({std::string(text), interrupt});
    speech.wake.notify_one();
}

void speechStop() {
    {
        // The inner block gives the lock back before the join. The worker needs it to see
        // `stopping` and to clear the queue, so joining with it held would never end.
        std::lock_guard<std::mutex> held(speech.lock);
        if (!speech.running) return;
        speech.stopping = true;
        speech.wake.notify_one();
    }
    speech.worker.join();
    std::lock_guard<std::mutex> held(speech.lock);
    // Only now may speechStart assign a new thread; assigning over one not yet joined would call
    // std::terminate.
    speech.running = false;
}

bool speechFailed() {
    return speech.failed;
}

// "a\n.b" becomes "a", "..b" and the closing ".", each with CR LF. An empty text still gives one
// empty line, because the loop also runs when `start` equals the size.
std::string ssipSpeakBody(std::string_view text) {
    std::string body;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            // This also blanks the CR of a CR LF input, so no stray line end reaches the server.
            if (byte < 0x20 || byte == 0x7F) line[i] = ' ';
            // The C1 controls, U+0080 to U+009F, in UTF-8.
            if (byte == 0xC2 && i + 1 < line.size() &&
                static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                static_cast<unsigned char>(line[i + 1]) <= 0x9F) {
                line[i] = ' ';
                line[i + 1] = ' ';
            }
        }
        // The server would take a line of a single "." for the end of the text and read what
        // follows as commands.
        if (!line.empty() && line[0] == '.') line.insert(line.begin(), '.');
        body += line + "\r\n";
        start = end + 1;
    }
    return body + ".\r\n";
}
