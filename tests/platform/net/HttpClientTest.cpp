// The HTTP client against a fake service on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/Http.h"
#include "platform/os/Zip.h"


using namespace vs::net;

namespace {

// An HTTP server on its own thread and a loopback port the system picks, whose routes echo or fail
// in known ways. The constructor returns only once the server runs, so a test can use Url() at
// once, and tests may add routes of their own through the public server member.
class FakeService {
 public:
  FakeService() {
    server.Post("/echo", [](const httplib::Request& rq, httplib::Response& rs) {
      std::string headers = "method=" + rq.method + ";x-token=" + rq.get_header_value("X-Token") +
                            ";type=" + rq.get_header_value("Content-Type") +
                            ";auth=" + rq.get_header_value("Authorization");
      // The request's method and headers come back packed in one header, leaving the body free to
      // be echoed byte for byte. A header that was not sent shows as an empty value, so a request
      // without credentials ends in "auth=".
      rs.set_header("X-Echo", headers);
      rs.set_content(rq.body, "application/json");
    });
    server.Put("/echo", [](const httplib::Request& rq, httplib::Response& rs) {
      rs.set_content(rq.method + ":" + rq.body, "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& rs) {
      rs.status = 404;
      rs.set_content("{\"erro\":\"não há\"}", "application/json");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& rs) {
      // Longer than both the 300 ms time-out of the test that calls it and the 1400 ms that test
      // allows, so a client that waits for the whole answer fails.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      rs.set_content("late", "text/plain");
    });
    server.Get("/port", [](const httplib::Request& rq, httplib::Response& rs) {
      rs.set_content(std::to_string(rq.remote_port), "text/plain");  // the client's end of the connection
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~FakeService() {
    // stop() makes listen_after_bind() return, which lets the join end. Destroying a thread that
    // is still joinable would terminate the program.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

// A socket bound to a free loopback port, and the port.
int LoopbackSocket(int& port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroing leaves sin_port at 0, which asks bind to choose a free port; getsockname then reads
  // back which one it chose.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  // The caller owns the descriptor. It is bound but not yet listening, so connections are refused
  // until listen is called on it.
  return s;
}

// A loopback port that nothing listens on.
int FreePort() {
  int port = 0;
  close(LoopbackSocket(port));
  return port;
}

}  // namespace

TEST(HttpClient, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
  FakeService svc;
  THttpClient http;
  THttpResponse r = http.Post(svc.Url("/echo"), "{\"a\":1}", "application/json",
                              {{"X-Token", "abc"}});
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_TRUE(r.IsSuccess());
  EXPECT_EQ(r.Body, "{\"a\":1}");
  // The lookup in lower case finds the header sent as X-Echo: names match whatever their case.
  EXPECT_EQ(r.Header("x-echo"), "method=POST;x-token=abc;type=application/json;auth=");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");

  THttpRequest put;
  put.Method = "PUT";
  put.Url = svc.Url("/echo");
  put.Body = "dados";
  EXPECT_EQ(http.Send(put).Body, "PUT:dados");

  THttpRequest auth;
  auth.Method = "POST";
  auth.Url = svc.Url("/echo");
  auth.UserName = "usuario";
  auth.Password = "segredo";
  // The service never answers 401, so this passes only if the client sends the credentials with
  // the first request instead of waiting for a challenge.
  EXPECT_NE(http.Send(auth).Header("X-Echo").find("auth=Basic dXN1YXJpbzpzZWdyZWRv"),
            std::string::npos);
}

TEST(HttpClient, ReturnsErrorStatusesAsAnswers) {
  FakeService svc;
  THttpResponse r = THttpClient().Get(svc.Url("/missing"));
  EXPECT_EQ(r.StatusCode, 404);
  EXPECT_FALSE(r.IsSuccess());
  EXPECT_EQ(r.Body, "{\"erro\":\"não há\"}");
}

TEST(HttpClient, RaisesTimeOutsAndUnreachablePeers) {
  FakeService svc;
  THttpRequest rq;
  rq.Url = svc.Url("/slow");
  rq.TimeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(THttpClient().Send(rq), ENetTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));

  // A port nobody listens on: an error, not a time-out.
  const int freePort = FreePort();
  THttpRequest refused;
  refused.Url = "http://127.0.0.1:" + std::to_string(freePort) + "/";
  // Handlers are tried in order, so the time-out one must precede the general one to tell the two
  // apart. The failure inside the try catches the case where nothing is thrown.
  try {
    THttpClient().Send(refused);
    ADD_FAILURE() << "no error";
  } catch (const ENetTimeout&) {
    ADD_FAILURE() << "refused connection reported as a time-out";
  } catch (const ENetError& e) {
    EXPECT_NE(e.Message.find(refused.Url), std::string::npos);
  }

  THttpRequest other;
  other.Url = "ftp://127.0.0.1/arquivo";
  EXPECT_THROW(THttpClient().Send(other), ENetError);
}

TEST(HttpClient, KeptAliveRequestsShareOneConnectionUntilItIsClosed) {
  FakeService fake;
  // Returns the client's port as the service saw it, which identifies the connection: equal ports
  // mean the same one was used again. Each call builds a new THttpClient, so a kept connection has
  // to outlive the object that opened it.
  auto clientPort = [&](bool keep) {
    THttpRequest rq;
    rq.Url = fake.Url("/port");
    rq.KeepAlive = keep;
    return THttpClient().Send(rq).Body;
  };
  const std::string kept = clientPort(true);
  EXPECT_EQ(clientPort(true), kept);
  EXPECT_EQ(clientPort(true), kept);
  // a request that does not ask for it opens its own and leaves the kept one alone
  EXPECT_NE(clientPort(false), kept);
  EXPECT_EQ(clientPort(true), kept);
  CloseIdleConnections();
  EXPECT_NE(clientPort(true), kept);
  // Closes the connection the line above opened, while the service is still up, so that it does
  // not outlive this test.
  CloseIdleConnections();
}

TEST(HttpClient, ABodyBeyondTheLimitIsRefusedAsItArrivesEvenCompressed) {
  FakeService svc;
  const std::string grande(2u << 20, 'x');
  svc.server.Get("/grande", [&](const httplib::Request&, httplib::Response& rs) { rs.set_content(grande, "application/octet-stream"); });
  // 2 MB that travel as a few KB.
  svc.server.Get("/bomba", [&](const httplib::Request&, httplib::Response& rs) {
    rs.set_content(vs::os::Gzip(grande, 9), "application/octet-stream");
    // The header makes the client inflate the body. The few KB on the wire are far below the
    // limit, so the refusal can only come from counting inflated bytes.
    rs.set_header("Content-Encoding", "gzip");
  });
  for (const char* caminho : {"/grande", "/bomba"}) {
    SCOPED_TRACE(caminho);
    THttpRequest rq;
    rq.Url = svc.Url(caminho);
    // 1u << 20 is 1048576, the number the message must quote, and half the size of the body. The 4
    // MB set further down lets the same body through whole.
    rq.MaxResponseBytes = 1u << 20;
    try {
      THttpClient().Send(rq);
      ADD_FAILURE() << "no error";
    } catch (const ENetError& e) {
      EXPECT_NE(e.Message.find("resposta maior que o limite de 1048576 bytes"), std::string::npos) << e.Message;
    }
    rq.MaxResponseBytes = 4u << 20;
    EXPECT_EQ(THttpClient().Send(rq).Body, grande);
  }
  EXPECT_GE(LimiteRespostaHttp(), size_t(64) << 20);
}

// A body its Content-Length announces beyond the limit is refused at the headers: the client
// never waits for it (the server here sends none until the test ends).
TEST(HttpClient, ABodyAnnouncedBeyondTheLimitIsRefusedBeforeItArrives) {
  FakeService svc;
  std::atomic<bool> fim{false};
  svc.server.Get("/anunciado", [&](const httplib::Request&, httplib::Response& rs) {
    rs.set_content_provider(size_t(200) << 20, "application/octet-stream", [&](size_t, size_t, httplib::DataSink&) {
      // Waits up to 100 × 50 ms = 5 s without sending a byte, longer than the client's 4 s
      // time-out. Returning false then gives up the answer.
      for (int i = 0; i < 100 && !fim; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return false;
    });
  });
  THttpRequest rq;
  rq.Url = svc.Url("/anunciado");
  rq.MaxResponseBytes = 1u << 20;
  rq.TimeoutMs = 4000;
  const auto antes = std::chrono::steady_clock::now();
  EXPECT_THROW(THttpClient().Send(rq), ENetRespostaGrande);
  // Well under the 4 s time-out, so a client that waited for the body would fail here too.
  EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(2));
  // Releases the provider, so that stopping the service need not wait out the rest of its 5 s.
  fim = true;
  // A HEAD's Content-Length announces no body.
  svc.server.Get("/curto", [&](const httplib::Request&, httplib::Response& rs) { rs.set_content(std::string(10, 'x'), "text/plain"); });
  THttpRequest h;
  h.Method = "HEAD";
  h.Url = svc.Url("/curto");
  // Below the 10 bytes the answer announces, so applying the limit to a HEAD would make this
  // request fail.
  h.MaxResponseBytes = 4;
  EXPECT_EQ(THttpClient().Send(h).StatusCode, 200);
}

TEST(HttpClient, ARedirectTakesCredentialsOnlyWithinItsOrigin) {
  FakeService svc, outro;
  int recebidos = 0;
  outro.server.Post("/destino", [&](const httplib::Request&, httplib::Response& rs) {
    ++recebidos;
    rs.set_content("fora", "text/plain");
  });
  outro.server.Get("/destino", [&](const httplib::Request& rq, httplib::Response& rs) {
    ++recebidos;
    rs.set_content("fora:" + rq.get_header_value("Authorization"), "text/plain");
  });
  for (const char* m : {"POST", "GET"}) {
    // Builds a redirecting handler. The target name is copied because the parameter is gone by the
    // time a request arrives; the services are held by reference.
    auto para = [&outro, &svc](const std::string& alvo) {
      return [alvo, &outro, &svc](const httplib::Request&, httplib::Response& rs) {
        // A 307 keeps the method and body, so following it with a POST would hand the form to the
        // target.
        rs.status = 307;
        rs.set_header("Location", alvo == "mesma" ? svc.Url("/echo") : outro.Url("/destino"));
      };
    };
    if (std::string(m) == "POST") {
      svc.server.Post("/fora", para("fora"));
      svc.server.Post("/mesma", para("mesma"));
    } else {
      svc.server.Get("/fora", para("fora"));
    }
  }
  // A status of 307 means the client gave back the redirect without following it; 200 means it
  // followed it to the end. The two services differ only in port, which is enough to make them
  // different origins.
  struct Caso {
    const char* nome;
    const char* metodo;
    const char* caminho;
    std::string corpo, authorization;
    int status;
  } casos[] = {
      {"form body with the secret", "POST", "/fora", "client_id=a&client_secret=s", "", 307},
      {"bearer token", "GET", "/fora", "", "Bearer t0k3n", 307},
      {"same origin keeps the body", "POST", "/mesma", "client_secret=s", "", 200},
      {"nothing secret goes anywhere", "GET", "/fora", "", "", 200},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    THttpRequest rq;
    rq.Method = c.metodo;
    rq.Url = svc.Url(c.caminho);
    rq.Body = c.corpo;
    if (!c.authorization.empty()) rq.SetHeader("Authorization", c.authorization);
    rq.FollowRedirects = true;
    EXPECT_EQ(THttpClient().Send(rq).StatusCode, c.status);
  }
  EXPECT_EQ(recebidos, 1);  // only the request without credentials reached the other origin
  // Scheme and host are lowered, the default port is written out, and path and query are dropped,
  // so that equal origins compare as equal strings. A URL without a scheme gives an empty one.
  EXPECT_EQ(OrigemUrl("HTTPS://Psp.Exemplo/api?x=1"), "https://psp.exemplo:443");
  EXPECT_EQ(OrigemUrl("http://127.0.0.1:8080/a"), "http://127.0.0.1:8080");
  EXPECT_EQ(OrigemUrl("sem-esquema"), "");
}

namespace {

// A peer on a plain socket that answers each request on the connection it came by, except the
// second on the first connection: it reads the start of it and closes, as a peer does that drops
// an idle kept connection just as a request comes.
class PeerThatDropsAKeptConnection {
 public:
  PeerThatDropsAKeptConnection() {
    listener = LoopbackSocket(port);
    listen(listener, 4);
    thread = std::thread([this] { Serve(); });
  }
  ~PeerThatDropsAKeptConnection() {
    // Wakes the thread if it is blocked in accept, which then fails and ends Serve. A thread
    // blocked in recv on an accepted connection is not woken: the client has to close that one
    // first, or the join waits.
    shutdown(listener, SHUT_RDWR);
    close(listener);
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  int port = 0;
  std::atomic<int> answered{0};  // requests read whole and answered
  std::atomic<int> connections{0};

 private:
  void Serve() {
    for (int n = 0; n < 2; ++n) {
      const int s = accept(listener, nullptr, nullptr);
      if (s < 0) return;
      ++connections;
      for (int request = 1;; ++request) {
        if (n == 0 && request == 2) {
          // Takes at most 4096 bytes of the request. Closing a socket with data still unread
          // resets the connection, so the client's send fails partway.
          char start[4096];
          (void)!recv(s, start, sizeof start, 0);
          break;  // closed with the rest unread
        }
        std::string in;
        char buf[65536];
        size_t end = std::string::npos;
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
          const ssize_t r = recv(s, buf, sizeof buf, 0);
          if (r <= 0) break;
          in.append(buf, static_cast<size_t>(r));
        }
        // The client closed before a full set of headers came, which is how a kept connection
        // normally ends here.
        if (end == std::string::npos) break;
        size_t length = 0;
        // The 16 skips "Content-Length: " itself, and stoul stops at the line's end. Without the
        // header the length stays 0 and no body is awaited.
        if (size_t k = in.find("Content-Length: "); k != std::string::npos) length = std::stoul(in.substr(k + 16));
        // The 4 is the blank line's "\r\n\r\n". With headers ending at offset 100 and the body
        // "a", it reads until 105 bytes are in.
        while (in.size() < end + 4 + length) {
          const ssize_t r = recv(s, buf, sizeof buf, 0);
          if (r <= 0) break;
          in.append(buf, static_cast<size_t>(r));
        }
        ++answered;
        const std::string body = "resposta " + std::to_string(answered);
        // The length tells the client where the answer ends, so the connection can stay open for
        // the next request.
        const std::string out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        (void)!send(s, out.data(), out.size(), MSG_NOSIGNAL);
      }
      close(s);
    }
  }

  int listener = -1;
  std::thread thread;
};

}  // namespace

TEST(HttpClient, AKeptConnectionThePeerDroppedIsSentAgainOnANewOne) {
  PeerThatDropsAKeptConnection peer;
  THttpRequest rq;
  rq.Url = peer.Url();
  rq.Method = "POST";
  rq.KeepAlive = true;
  rq.Body = "a";
  EXPECT_EQ(THttpClient().Send(rq).Body, "resposta 1");
  // Long enough that its send meets the closed connection before it ends.
  rq.Body.assign(32 << 20, 'x');
  // The number counts answered requests only, so the resend gets 2 although it is the third
  // request to reach the peer.
  EXPECT_EQ(THttpClient().Send(rq).Body, "resposta 2");
  EXPECT_EQ(peer.answered, 2);  // the dropped request was never answered: it was read once
  EXPECT_EQ(peer.connections, 2);
  // Must come before the peer is destroyed: its thread is waiting in recv for another request on
  // the second connection, and the destructor's join ends only when the client closes it.
  CloseIdleConnections();
}
