#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "tests/support/fakes/FakeServer.h"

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
