/*
 * Gives the servers their common limits and sends their requests to a single handler.
 */
#include "server_setup.h"

namespace devservice {

void configureServer(httplib::Server& server)
{
    // The server takes ownership of the pool and deletes it when it stops listening.
    server.new_task_queue = [] { return new httplib::ThreadPool(24); };
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(30);
    server.set_read_timeout(30);
    server.set_write_timeout(60);
    server.set_tcp_nodelay(true);
}

void routeEverything(httplib::Server& server, const httplib::Server::Handler& handler)
{
    // A regular expression matching every path; HEAD requests arrive through the Get registration.
    const std::string any = ".*";
    server.Get(any, handler);
    server.Post(any, handler);
    server.Put(any, handler);
    server.Patch(any, handler);
    server.Delete(any, handler);
    server.Options(any, handler);
}

} // namespace devservice
