"""A small update server for tests: serves a folder on 127.0.0.1, plus /redirect/<path> (302 to
/<path>), /away/<address> (302 to that percent-encoded address), /nolength/<path> (the file
without a Content-Length), /reason/<text>/... (status 500 with that reason phrase) and
/endless/<anything> (a body without a Content-Length that never ends, until the client goes
away). Prints its port on the first line and appends every requested path to the log file."""
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    log_path = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(self.log_path, "a") as log:
            log.write(self.path + "\n")
        if self.path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", self.path[len("/redirect"):])
            self.end_headers()
            return
        if self.path.startswith("/away/"):
            # A redirect to whatever address the path names (percent-encoded).
            self.send_response(302)
            self.send_header("Location", urllib.parse.unquote(self.path[len("/away/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/reason/"):
            # A failure whose reason phrase is whatever the path names (percent-decoded).
            reason = urllib.parse.unquote(self.path[len("/reason/"):].split("/")[0])
            self.send_response_only(500, reason)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/endless/"):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.end_headers()
            chunk = b"x" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass
            return
        if self.path.startswith("/nolength/"):
            path = os.path.join(self.directory, self.path[len("/nolength/"):])
            try:
                with open(path, "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def main():
    root, log_path = sys.argv[1], sys.argv[2]
    Handler.log_path = log_path
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
