#pragma once
// A Firebird server of this test program alone: the server program started
// on a free port of 127.0.0.1 with a folder of its own (configuration, lock
// files, security database with an administrator of a password made for
// the run, the databases the tests make), and stopped with the program.
// It dies with the test process also when that is killed: the kernel ends
// it when its parent goes. Started by the first test that needs it.
//
// Beside it, TClientProcess: a program started by a test with a pipe to
// its input and from its output, ended (killed) by the test or with it.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/temp_folder.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelk::test {

// A started program: its process, the write end of its input and the read
// end of its output (standard error joined).
class TClientProcess {
public:
    // Starts the program with the arguments and, besides the test process's
    // environment, the entries given ("NAME=value"). The program is killed
    // when the test process goes, whatever way it goes.
    TClientProcess(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {},
                   const std::string& outputFile = {}) {
        // The entries given replace those of the same name.
        std::vector<std::string> env(environment.begin(), environment.end());
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string inherited = *entry;
            const std::string name = inherited.substr(0, inherited.find('=') + 1);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& given) { return given.starts_with(name); }))
                env.push_back(inherited);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make the pipes of a program");
        const int file = outputFile.empty()
                             ? -1
                             : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                      0600);
        const pid_t parent = getpid();
        FPid = fork();
        if (FPid == 0) {
            // Only what is safe between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            dup2(input[0], 0);
            dup2(file >= 0 ? file : output[1], 1);
            dup2(file >= 0 ? file : output[1], 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        if (file >= 0)
            ::close(file);
        FInput = input[1];
        FOutput = output[0];
        if (FPid < 0)
            throw std::runtime_error("cannot start " + arguments.front());
    }
    ~TClientProcess() {
        Kill();
        if (FInput >= 0)
            ::close(FInput);
        ::close(FOutput);
    }
    TClientProcess(const TClientProcess&) = delete;
    TClientProcess& operator=(const TClientProcess&) = delete;

    pid_t Pid() const { return FPid; }
    void Write(const std::string& text) {
        if (::write(FInput, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot write to the program");
    }
    // Closes its input: a program reading it sees its end.
    void CloseInput() {
        ::close(FInput);
        FInput = -1;
    }
    // Reads its output until the text comes (true) or the time is up or the
    // program has closed its output (false). Everything read is kept.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (FOutputText.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{FOutput, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(FOutput, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            FOutputText.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    const std::string& Output() const { return FOutputText; }
    // True while the program runs.
    bool Running() {
        if (FPid <= 0)
            return false;
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == 0)
            return true;
        FPid = -1;
        return false;
    }
    // Asks it to end (SIGTERM) and waits for it, at most the time given;
    // then kills it.
    void Stop(std::chrono::milliseconds timeout) {
        if (!Running())
            return;
        ::kill(FPid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Kill();
    }
    // Kills it at once, as a crash or a pulled plug would end it.
    void Kill() {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FInput = -1;
    int FOutput = -1;
    std::string FOutputText;
};

// A port of 127.0.0.1 that nobody listens on now.
inline int FreeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket >= 0)
            ::close(socket);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(socket);
    return ntohs(address.sin_port);
}

// True when something accepts connections on the port of 127.0.0.1.
inline bool LoopbackPortListens(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool listens =
        socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return listens;
}

class TFirebirdTestServer {
public:
    TFirebirdTestServer() {
        namespace fs = std::filesystem;
        const fs::path installed = ZELK_FIREBIRD_ROOT;
        for (const char* part : {"plugins", "lib", "firebird.msg", "plugins.conf"})
            if (fs::exists(installed / part))
                fs::create_symlink(installed / part, Root() / part);
        // The engine finds character sets only in a real folder.
        fs::copy(installed / "intl", Root() / "intl", fs::copy_options::recursive);
        fs::create_directory(Root() / "lock");
        fs::create_directory(Root() / "data");
        std::random_device random;
        FPassword = "pw" + std::to_string(random()) + std::to_string(random());
        // The security database with its administrator, made by the engine
        // in a process of its own that ends before the server starts.
        WriteConfiguration(0);
        const fs::path script = Root() / "security.sql";
        std::ofstream(script) << "CREATE DATABASE '" << SecurityDatabase()
                              << "';\nCREATE USER SYSDBA PASSWORD '" << FPassword
                              << "';\nCOMMIT;\n";
        const TRunResult made = RunCommand(
            "FIREBIRD=" + ShellQuoted(Root().string()) + " FIREBIRD_LOCK=" +
            ShellQuoted((Root() / "lock").string()) + " " + ZELK_ISQL + " -q -user SYSDBA -i " +
            ShellQuoted(script.string()));
        fs::remove(script);
        if (made.Status != 0 || !fs::exists(SecurityDatabase()))
            throw std::runtime_error("cannot make the server's security database: " + made.Output);
        // A port taken between the look-up and the start: another one.
        for (int attempt = 0; attempt < 5 && !FServer; ++attempt)
            Start();
        if (!FServer)
            throw std::runtime_error("the Firebird server did not start: " + Log());
    }
    ~TFirebirdTestServer() {
        // Its databases go with the folder: a server slow to shut down
        // (a second or more) is not waited for long.
        if (FServer)
            FServer->Stop(std::chrono::milliseconds(200));
    }
    TFirebirdTestServer(const TFirebirdTestServer&) = delete;
    TFirebirdTestServer& operator=(const TFirebirdTestServer&) = delete;

    int Port() const { return FPort; }
    // The server as connection strings name it: "127.0.0.1/port".
    std::string Host() const { return "127.0.0.1/" + std::to_string(FPort); }
    // The connection string of a file in the server's data folder.
    std::string Database(const std::string& name) const { return Host() + ":" + File(name); }
    std::string File(const std::string& name) const { return (Root() / "data" / name).string(); }
    const std::string& AdministratorPassword() const { return FPassword; }
    pid_t Pid() const { return FServer ? FServer->Pid() : -1; }

    // Lets the user create databases on the server (a user of Firebird 3
    // may not unless granted).
    void GrantCreateDatabase(const std::string& user) {
        TFbConnectParams administrator;
        administrator.UserName = "SYSDBA";
        administrator.Password = FPassword;
        administrator.Providers = ServerProvider;
        TFbDatabase security(administrator);
        security.Attach(Host() + ":" + SecurityDatabase());
        if (!IsPlainIdentifier(user))
            throw std::runtime_error("no user name: " + user);
        security.ExecuteImmediate("GRANT CREATE DATABASE TO USER " + user);
    }
    std::string Log() const {
        std::ifstream log(Root() / "server.log");
        return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }

private:
    const std::filesystem::path& Root() const { return FFolder.Path(); }
    std::string SecurityDatabase() const { return (Root() / "data" / "security.fdb").string(); }

    void WriteConfiguration(int port) {
        std::ofstream(Root() / "firebird.conf")
            << "SecurityDatabase = " << SecurityDatabase() << "\n"
            << "UserManager = Srp\nAuthServer = Srp\nServerMode = Super\n"
            << "RemoteBindAddress = 127.0.0.1\nRemoteServicePort = " << port << "\n"
            << "DatabaseAccess = Restrict " << (Root() / "data").string() << "\n";
    }

    void Start() {
        FPort = FreeLoopbackPort();
        WriteConfiguration(FPort);
        FServer = std::make_unique<TClientProcess>(
            std::vector<std::string>{FirebirdServerProgram()},
            std::vector<std::string>{"FIREBIRD=" + Root().string(),
                                     "FIREBIRD_LOCK=" + (Root() / "lock").string()},
            (Root() / "server.log").string());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (!FServer->Running())
                break;
            if (LoopbackPortListens(FPort))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FServer.reset();
    }

    TTempFolder FFolder;
    std::string FPassword;
    int FPort = 0;
    std::unique_ptr<TClientProcess> FServer;
};

// The one server of this test program, started on first use and stopped
// when the program ends.
inline TFirebirdTestServer& FirebirdTestServer() {
    static TFirebirdTestServer server;
    return server;
}

}  // namespace zelk::test
