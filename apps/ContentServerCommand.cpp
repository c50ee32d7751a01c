#include "apps/ContentServerCommand.h"

#include <iostream>

int RunContentServer(const engine::ContentServer::Options& options, std::ostream& out,
                     std::ostream& err) {
  engine::ContentServer server(options);
  std::string error;
  if (!server.Start(&error)) {
    err << "carcombat: " << error << "\n";
    return 1;
  }
  out << "Serving " << options.root.string() << " on " << server.BaseUrl() << std::endl;
  server.Wait();
  return 0;
}
