#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/net/Http.h"
#include "tests/support/fakes/FakeServer.h"
#include "tests/support/fakes/ManagerApiFake.h"
#include "tests/support/fakes/SefazFake.h"

using vs::fakes::FakeServer;
using vs::fakes::Reply;
using vs::fakes::Request;

TEST(FakeServer, RecordsRequestsAndAnswersFromTheScript) {
  FakeServer fake;
  fake.On("POST", "/api/.*", [](const Request& r) {
    return Reply{201, "got " + r.body + " " + r.Param("x"), "text/plain"};
  });
  fake.Start();
  vs::net::THttpClient http;
  auto rs = http.Post(fake.BaseUrl() + "/api/a?x=1%202", "abc", "text/plain", {{"X-Key", "k"}});
  EXPECT_EQ(rs.StatusCode, 201);
  EXPECT_EQ(rs.Body, "got abc 1 2");
  auto miss = http.Get(fake.BaseUrl() + "/other");
  EXPECT_EQ(miss.StatusCode, 404);
  auto reqs = fake.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].path, "/api/a");
  EXPECT_EQ(reqs[0].Header("x-key"), "k");
  EXPECT_EQ(reqs[1].method, "GET");
}

// The fake drops a kept connection idle for a second. A client that asks for its certificate
// comes back on a new connection, resuming its TLS session, as it would with a real server.
TEST(FakeServer, AClientWithACertificateComesBackOnANewConnectionAfterAnIdleOneIsDropped) {
  namespace fs = std::filesystem;
  const fs::path pasta = fs::temp_directory_path() / ("vs_fake_tls_" + std::to_string(getpid()));
  auto cert = vs::fakes::SefazCertificados::Gera(pasta.string(), "12345678000195", "senha123");
  FakeServer fake(vs::fakes::TlsOptions{cert.servidorCert, cert.servidorChave, cert.caPem});
  fake.On("GET", "/ping", [](const Request& r) { return Reply{200, r.clientCertSubject.empty() ? "?" : "pong", "text/plain"}; });
  fake.Start();
  vs::net::THttpRequest rq;
  rq.Url = fake.BaseUrl() + "/ping";
  rq.KeepAlive = true;
  rq.CaFile = cert.caPem;
  rq.ClientCertFile = cert.clientePfx;
  rq.ClientCertType = "P12";
  rq.ClientKeyPassword = "senha123";
  EXPECT_EQ(vs::net::THttpClient().Send(rq).Body, "pong");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(vs::net::THttpClient().Send(rq).Body, "pong");
  vs::net::CloseIdleConnections();
  fake.Stop();
  fs::remove_all(pasta);
}

// Every client keeps its connection (as each worker of the department's server keeps its own to
// the fake authority): a fake told to serve that many at once answers each of them at once, none
// waiting for another's kept connection to lapse. The kept connections last far longer than the
// bound, so a loaded machine's slow start is never taken for such a wait.
TEST(FakeServer, ServesAsManyKeptConnectionsAtOnceAsItIsTold) {
  const int clients = static_cast<int>(std::thread::hardware_concurrency()) + 8;
  FakeServer fake;
  fake.KeepAliveTimeout(30);
  fake.Connections(clients + 2);
  fake.On("GET", "/ping", [](const Request&) { return Reply{200, "pong", "text/plain"}; });
  fake.Start();
  std::vector<std::unique_ptr<httplib::Client>> kept;
  std::vector<std::thread> threads;
  std::vector<double> seconds(static_cast<size_t>(clients), -1);
  for (int i = 0; i < clients; ++i) {
    kept.push_back(std::make_unique<httplib::Client>("127.0.0.1", fake.Port()));
    kept.back()->set_keep_alive(true);
    kept.back()->set_read_timeout(40, 0);
  }
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&, i] {
      auto t0 = std::chrono::steady_clock::now();
      auto r = kept[static_cast<size_t>(i)]->Get("/ping");
      if (r && r->body == "pong") seconds[static_cast<size_t>(i)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < clients; ++i) {
    EXPECT_GE(seconds[static_cast<size_t>(i)], 0) << "client " << i << " got no answer";
    EXPECT_LT(seconds[static_cast<size_t>(i)], 10.0) << "client " << i << " waited for another's kept connection";
  }
  kept.clear();
  fake.Stop();
}

// A DANFE the manager service draws from its XML is drawn once, when the address or the PDF is
// first asked for; a key given again serves its new drawing; one that cannot be drawn is not found.
TEST(ManagerApiFake, DrawsADanfeWhenFirstAskedForAndAgainWhenItsKeyIsGivenAgain) {
  vs::fakes::ManagerApiFake manager;
  manager.Start();
  const std::string base = "http://127.0.0.1:" + std::to_string(manager.Port());
  const std::string chave = "35240112345678000190550010000123451000123456";
  vs::net::THttpClient http;
  int desenhos = 0;
  manager.Danfe(chave, [&] { return "%PDF-1 primeira " + std::to_string(++desenhos); });
  EXPECT_EQ(desenhos, 0) << "drawn before anyone asked";
  auto endereco = http.Get(base + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&Url=1");
  EXPECT_EQ(endereco.Body, base + "/danfe/" + chave + ".pdf");
  EXPECT_EQ(desenhos, 1);
  for (int vez = 0; vez < 2; ++vez) {
    auto pdf = http.Get(base + "/danfe/" + chave + ".pdf");
    EXPECT_EQ(pdf.StatusCode, 200);
    EXPECT_EQ(pdf.Body, "%PDF-1 primeira 1");
  }
  EXPECT_EQ(desenhos, 1) << "drawn again for the same document";
  // the managers' preview first says whether the DANFE prints the taxable unit
  auto unidade = http.Get(base + "/ManagerAPIWeb/nfe/modo?ImprimirUnidadeTributada=0");
  EXPECT_EQ(unidade.StatusCode, 200);
  EXPECT_EQ(unidade.Body.find("EXCEPTION"), std::string::npos);
  EXPECT_EQ(http.Get(base + "/ManagerAPIWeb/nfe/modo?ImprimirUnidadeTributada=sim").StatusCode, 400);
  // the service reads its fields in any case, as the managers' PDF request writes them
  EXPECT_EQ(http.Get(base + "/ManagerAPIWeb/nfe/imprime?chavenota=" + chave + "&url=1&ModoImpressao=PDF").Body,
            base + "/danfe/" + chave + ".pdf");
  EXPECT_NE(http.Get(base + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&url=0").Body.find("Documento nao encontrado"),
            std::string::npos);

  manager.Danfe(chave, [] { return std::string("%PDF-1 segunda"); });
  EXPECT_EQ(http.Get(base + "/danfe/" + chave + ".pdf").Body, "%PDF-1 segunda");

  const std::string falha = "35240112345678000190550010000999991000999999";
  manager.Danfe(falha, []() -> std::string { throw std::runtime_error("layout"); });
  EXPECT_NE(http.Get(base + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + falha + "&Url=1").Body.find("Documento nao encontrado"),
            std::string::npos);
  EXPECT_EQ(http.Get(base + "/danfe/" + falha + ".pdf").StatusCode, 404);
  manager.Stop();
}
