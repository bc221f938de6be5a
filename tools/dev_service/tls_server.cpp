/*
 * Builds the HTTPS servers: it sets up the TLS context, counts finished handshakes and passes each
 * request to the log, the fault table and the routing table, in that order. The handler and the
 * handshake counter refer to the shared state, so that state must outlive the server.
 */
#include "tls_server.h"

#include "routes.h"
#include "server_setup.h"

#include <cstdio>
#include <openssl/err.h>
#include <openssl/ssl.h>

namespace devservice {
namespace {

// Marks an SSL object once its first handshake has been counted; TLS 1.3 reports
// "handshake done" again after the session tickets are sent.
int countedIndex()
{
    // Reserved once per process; a static local is initialised once even when several threads
    // arrive together.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// OpenSSL calls this for many handshake events; only the first "done" of a connection gets past
// the check below.
void countHandshake(const SSL* ssl, int where, int)
{
    if (!(where & SSL_CB_HANDSHAKE_DONE) || SSL_get_ex_data(ssl, countedIndex()))
        return;
    // The value 1 is a mere flag: anything but null marks the connection as counted.
    SSL_set_ex_data(const_cast<SSL*>(ssl), countedIndex(), reinterpret_cast<void*>(1));
    auto* counter = static_cast<std::atomic<long long>*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (counter)
        ++*counter;
}

bool setUpContext(SSL_CTX& ctx, const Options& options, std::atomic<long long>& counter)
{
    // Prints OpenSSL's queued errors under our own line and returns false, so each failed step can
    // return it directly.
    auto failed = [](const char* what, const std::string& file) {
        std::fprintf(stderr, "tavora-dev-service: cannot use %s %s\n", what, file.c_str());
        ERR_print_errors_fp(stderr);
        return false;
    };
    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(&ctx, options.certFile.c_str()) != 1)
        return failed("certificate", options.certFile);
    if (SSL_CTX_use_PrivateKey_file(&ctx, options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(&ctx) != 1)
        return failed("private key", options.keyFile);
    // Our CA is the only trust anchor: no system roots are loaded.
    if (SSL_CTX_load_verify_locations(&ctx, options.caFile.c_str(), nullptr) != 1)
        return failed("CA", options.caFile);
    // These names are sent to clients to help them choose a certificate; the context takes
    // ownership of the list. Trust itself comes from the locations loaded above.
    if (STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(options.caFile.c_str()))
        SSL_CTX_set_client_CA_list(&ctx, names);
    // The second flag is needed: with the first alone, a client that sends no certificate would
    // still be let in.
    SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    SSL_CTX_set_app_data(&ctx, &counter);
    SSL_CTX_set_info_callback(&ctx, countHandshake);
    return true;
}

} // namespace

std::unique_ptr<httplib::SSLServer> makeTlsServer(ServiceState& state, bool decoy)
{
    auto& counter = decoy ? state.decoyTlsConnections : state.genuineTlsConnections;
    // The set-up function runs inside the constructor; when it returns false, is_valid() below
    // reports it.
    auto server = std::make_unique<httplib::SSLServer>(
        [&state, &counter](SSL_CTX& ctx) { return setUpContext(ctx, state.options, counter); });
    if (!server->is_valid())
        return nullptr;

    configureServer(*server);
    const std::string name = decoy ? "decoy" : "genuine";
    routeEverything(*server, [&state, decoy, name](const httplib::Request& req, httplib::Response& res) {
        // Logged before the fault table, so requests answered by a fault are in the log as well.
        state.requests.record(req, name);
        if (applyFault(state.faults, state.stopping, req, res))
            return;
        dispatch(RequestContext{state, decoy}, req, res);
    });
    return server;
}

} // namespace devservice
