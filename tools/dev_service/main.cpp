// tavora-dev-service: the local stand-in for the Tavora service, used by the demo and the tests.
#include "media_server.h"
#include "options.h"
#include "service_state.h"
#include "tls_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace devservice;

namespace {

// Binds a server to the requested port (0 = any free one); returns the port or -1.
int bindServer(httplib::Server& server, const std::string& host, int port)
{
    if (port == 0)
        return server.bind_to_any_port(host);
    return server.bind_to_port(host, port) ? port : -1;
}

} // namespace

int main(int argc, char** argv)
{
    bool helpShown = false;
    auto options = parseOptions(argc, argv, helpShown);
    if (!options)
        return helpShown ? 0 : 2;

    // Signals are taken by sigwait below; every server thread inherits this mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A test or script that dies without stopping us takes us along.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return 0;

    ServiceState state(*options);
    state.oauth.setMode(parseOAuthMode(options->oauthMode).value_or(OAuthMode::Normal));
    for (const auto& fault : options->faults) {
        if (!state.faults.set(fault.path, fault.fault)) {
            std::fprintf(stderr, "tavora-dev-service: bad fault %s=%s\n", fault.path.c_str(), fault.fault.c_str());
            return 2;
        }
    }

    struct Listener {
        std::unique_ptr<httplib::Server> server;
        const char* name;
        int port;
    };
    std::vector<Listener> listeners;
    auto genuine = makeTlsServer(state, false);
    if (!genuine)
        return 1;
    listeners.push_back({std::move(genuine), "port", options->port});
    if (options->decoyPort) {
        auto decoy = makeTlsServer(state, true);
        if (!decoy)
            return 1;
        listeners.push_back({std::move(decoy), "decoyPort", *options->decoyPort});
    }
    listeners.push_back({makeMediaServer(state), "mediaPort", options->mediaPort});

    nlohmann::json ports = {{"port", nullptr}, {"decoyPort", nullptr}, {"mediaPort", nullptr}};
    for (auto& listener : listeners) {
        listener.port = bindServer(*listener.server, options->host, listener.port);
        if (listener.port < 0) {
            std::fprintf(stderr, "tavora-dev-service: cannot listen for %s on %s\n", listener.name,
                         options->host.c_str());
            return 1;
        }
        ports[listener.name] = listener.port;
        if (std::string_view(listener.name) == "mediaPort")
            state.mediaPort = listener.port;
    }
    // The sockets already listen, so whoever reads this line may connect at once.
    std::printf("%s\n", ports.dump().c_str());
    std::fflush(stdout);

    for (auto& listener : listeners)
        std::thread([server = listener.server.get()] { server->listen_after_bind(); }).detach();

    int signal = 0;
    sigwait(&stopSignals, &signal);
    state.stopping = true;
    for (auto& listener : listeners)
        listener.server->stop();
    // Idle kept-alive connections would hold the worker threads for up to the keep-alive
    // time-out; nothing is left to flush, so the process ends without joining them.
    std::fflush(nullptr);
    std::_Exit(0);
}
