/*
 * Runs a content server in the foreground, reporting uploads through a callback that must be set
 * before the options are handed to the server.
 */
#include "apps/ContentServerCommand.h"

#include <iostream>

int RunContentServer(engine::ContentServer::Options options, std::ostream& out, std::ostream& err) {
  options.onUpload = [&out](std::size_t events, std::size_t kept) {
    out << "Received " << events << " analytics events (" << kept << " kept in all)" << std::endl;
  };
  engine::ContentServer server(options);
  std::string error;
  if (!server.Start(&error)) {
    err << "carcombat: " << error << "\n";
    return 1;
  }
  // Flushed at once, because Wait then blocks and the address would otherwise sit in the buffer.
  out << "Serving " << options.root.string() << " on " << server.BaseUrl() << std::endl;
  server.Wait();
  return 0;
}
