// links: rb_engine_net
#include "engine/net/web_client.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/loopback_server.h"
#include "support/refusing_port.h"
#include "support/unanswered_port.h"

namespace {

using ::testing::HasSubstr;
using testing_support::RefusingPort;
using namespace std::chrono_literals;

// Tests an HTTP client against a loopback server in the same process: bodies, statuses, error
// texts, redirects, size limits, time-outs and cancellation. The server and a port that refuses
// connections are shared by the whole suite, while each test makes its own client. A test starts a
// request with Get, polls the client until the request is done, and then reads its status, body
// and error. Replies from /stall are held until ReleaseStalled, which also runs after each test.
constexpr std::size_t kMaxBytes = 64 * 1024;
// Kept short because the stalled case has to wait out the whole limit.
constexpr long kStallTimeoutMs = 300;
// Roomy, so a loaded machine does not turn a working request into a time-out.
constexpr long kTimeoutMs = 5000;
// Written to a local file that /to-file redirects to. If this text turned up in a response body,
// the client would have followed an address into the file system.
constexpr const char* kSecret = "secret-save-data";

// A loopback server with one route per behaviour under test.
class Server {
 public:
  Server() {
    // The process id keeps test runs going on at the same time from overwriting or removing each
    // other's file.
    secretFile_ = std::filesystem::temp_directory_path() /
                  ("web_client_test_secret_" + std::to_string(::getpid()));
    std::ofstream(secretFile_) << kSecret;

    httplib::Server& routes = http_.Routes();
    routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, boat", "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // The client gets no status while the handler waits in Stall, so these requests end by
    // time-out with status 0.
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      http_.Stall();
      res.set_content("late", "text/plain");
    });
    // A chunked response has no Content-Length, so the client can find out that it is too large
    // only by counting what arrives.
    routes.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                         const std::string chunk(4096, 'x');
                                         // Sending stops once more than 16 * 65536 = 1048576 bytes
                                         // have gone out, which takes 257 chunks of 4096. That is
                                         // far past the client's limit, yet finite if the client
                                         // fails to stop. A failed write, as when the client hangs
                                         // up, ends it sooner.
                                         if (sent > 16 * kMaxBytes || !sink.write(chunk.data(), chunk.size())) {
                                           sink.done();
                                           return false;
                                         }
                                         sent += chunk.size();
                                         return true;
                                       });
    });
    routes.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
      // One byte over the limit, at 65537. set_content sends a Content-Length, so the size is
      // known before the body arrives.
      res.set_content(std::string(kMaxBytes + 1, 'x'), "application/octet-stream");
    });
    routes.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    routes.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file://" + secretFile_.string());
    });
    routes.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop");
    });
    http_.Start();
  }

  ~Server() { std::filesystem::remove(secretFile_); }

  void ReleaseStalled() { http_.ReleaseStalled(); }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  const std::filesystem::path& SecretFile() const { return secretFile_; }

 private:
  std::filesystem::path secretFile_;
  // Declared after the path, so it is destroyed first; the /to-file handler reads that path.
  testing_support::LoopbackServer http_;
};


class WebClientTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so tests must not leave state in the server that a later one would
  // notice.
  static void SetUpTestSuite() {
    server_ = new Server;
    refusing_ = new RefusingPort;
  }
  static void TearDownTestSuite() {
    delete refusing_;
    delete server_;
  }
  // The server outlives the test, so a /stall handler left waiting by a timed-out or dropped
  // request has to be let go here.
  void TearDown() override { server_->ReleaseStalled(); }

  static engine::WebSettings TestSettings() {
    engine::WebSettings s;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = kTimeoutMs;
    s.maxBytes = kMaxBytes;
    return s;
  }

  // Waits on real sockets, so a bounded loop of short sleeps is the honest way.
  static bool PumpUntilDone(engine::WebClient& client, const engine::WebRequest& request) {
    // Ten seconds is twice kTimeoutMs, so the client's own limit should end a request first. A
    // false result means that the client failed to finish it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request.Done() && std::chrono::steady_clock::now() < deadline) {
      client.Poll();
      if (!request.Done()) std::this_thread::sleep_for(1ms);
    }
    return request.Done();
  }

  static Server* server_;
  static RefusingPort* refusing_;
};

Server* WebClientTest::server_ = nullptr;
RefusingPort* WebClientTest::refusing_ = nullptr;

struct Case {
  const char* name;
  // "/path" is served by the test server; anything else is used as it is.
  std::string address;
  // Stays 0 when no response came. A response that is later rejected keeps its status, such as 200
  // for a body that is too large or 302 for a refused redirect.
  long status;
  // Each part must appear in the error, "{url}" standing for the address asked
  // for; no parts means success.
  std::vector<std::string> errorParts;
  std::string body;
  // Set for addresses the client rejects inside Get, before any network work: the request comes
  // back done and is not counted as in flight.
  bool completesAtOnce = false;
  long timeoutMs = kTimeoutMs;
};

// All cases run in turn on one client, so a failed request must also leave it fit for the next
// one.
TEST_F(WebClientTest, RequestsEndWithTheRightBodyOrError) {
  const std::string secret = server_->SecretFile().string();
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusing_->Port()) + "/hello";
  const std::vector<Case> cases = {
      {"success", "/hello", 200, {}, "hello, boat"},
      {"redirect followed", "/to-hello", 200, {}, "hello, boat"},
      {"not found", "/missing", 404, {"HTTP 404 from {url}"}, "not here"},
      {"stalled server", "/stall", 0, {"request to {url} timed out after 300 ms"}, "", false, kStallTimeoutMs},
      {"chunked body too large", "/chunked", 200, {"response from {url} larger than 65536 bytes"}, ""},
      {"announced body too large", "/announced", 200, {"response from {url} larger than 65536 bytes"}, ""},
      {"redirect to file", "/to-file", 302,
       {"redirect from {url} to file://", "refused: only http and https are allowed"}, ""},
      {"redirect loop", "/loop", 302, {"too many redirects from {url}"}, ""},
      {"file address", "file://" + secret, 0,
       {"unsupported address scheme 'file' in {url}: only http and https are allowed"}, "", true},
      {"ftp address", "ftp://127.0.0.1/" + secret, 0,
       {"unsupported address scheme 'ftp' in {url}: only http and https are allowed"}, "", true},
      {"upper-case file address", "FILE://" + secret, 0, {"unsupported address scheme 'file'"}, "", true},
      {"no scheme", "127.0.0.1" + secret, 0, {"no address scheme in '{url}'"}, "", true},
      {"connection refused", refused, 0, {"cannot reach {url}: connection refused"}, ""},
  };

  engine::WebClient client(TestSettings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = c.address.starts_with("/") ? server_->Url(c.address) : c.address;
    // Changes just the total time limit and keeps the other settings. This must come before Get,
    // since new settings apply to later requests.
    auto settings = client.Settings();
    settings.totalTimeoutMs = c.timeoutMs;
    client.SetSettings(settings);
    auto request = client.Get(url);
    // Even a rejected address gives a request object, so callers find each failure in the same
    // place, Error().
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Url(), url);
    if (c.completesAtOnce) {
      EXPECT_TRUE(request->Done());
      EXPECT_EQ(client.InFlight(), 0u);
    }
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->Status(), c.status);
    EXPECT_EQ(request->BodyText(), c.body);
    EXPECT_THAT(request->BodyText(), ::testing::Not(HasSubstr(kSecret)));
    if (c.errorParts.empty()) {
      EXPECT_EQ(request->Error(), "");
    } else {
      for (std::string part : c.errorParts) {
        // The loop copies each part because the marker is replaced in place; 5 is the length of
        // "{url}". For the missing page, "HTTP 404 from {url}" becomes the same text with the
        // server's full address.
        if (auto at = part.find("{url}"); at != std::string::npos) part.replace(at, 5, url);
        EXPECT_THAT(request->Error(), HasSubstr(part));
      }
    }
  }
  EXPECT_EQ(client.InFlight(), 0u);
}

// A connection left open by an earlier request skips the connect phase, so a
// time-out on it must not blame connecting.
TEST_F(WebClientTest, TimeOutsNameThePhaseThatRanOut) {
  testing_support::UnansweredPort unanswered;
  struct TimeoutCase {
    const char* name;
    std::string url;
    // When true, a /hello request runs first on the same client and leaves a connection open for
    // the timed one.
    bool reused;
    long connectMs;
    long totalMs;
    long lowSpeedSec;
    std::string error;  // "{url}" stands for the address asked for
  };
  // The numbers make one limit run out well before the others. The first case reaches 200 ms of
  // connecting long before its 5000 ms total, the middle two reach a 400 ms total, and the last
  // reaches 1 s of low speed before 5000 ms.
  const std::vector<TimeoutCase> cases = {
      {"connect", unanswered.Url("/hello"), false, 200, 5000, 15, "request to {url} timed out after 200 ms while connecting"},
      {"total, new connection", server_->Url("/stall"), false, 200, 400, 15, "request to {url} timed out after 400 ms"},
      {"total, reused connection", server_->Url("/stall"), true, 200, 400, 15, "request to {url} timed out after 400 ms"},
      {"too slow, reused connection", server_->Url("/stall"), true, 200, 5000, 1,
       "request to {url} timed out: less than 1 bytes/s for 1 s"},
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case, so no open connection carries over and turns a "new connection"
    // case into a reused one.
    engine::WebClient client(TestSettings());
    if (c.reused) {
      auto first = client.Get(server_->Url("/hello"));
      ASSERT_TRUE(PumpUntilDone(client, *first));
      ASSERT_EQ(first->Error(), "");
    }
    // The tight limits are set after the warm-up request, which therefore runs under the roomy
    // ones.
    auto settings = client.Settings();
    settings.connectTimeoutMs = c.connectMs;
    settings.totalTimeoutMs = c.totalMs;
    settings.lowSpeedTimeSec = c.lowSpeedSec;
    client.SetSettings(settings);
    auto request = client.Get(c.url);
    ASSERT_TRUE(PumpUntilDone(client, *request));
    std::string expected = c.error;
    expected.replace(expected.find("{url}"), 5, c.url);
    EXPECT_EQ(request->Error(), expected);
    // Frees the handler now instead of in TearDown, because the next case may ask for /stall
    // again.
    server_->ReleaseStalled();
  }
}

// Four, because the test server's listen backlog is five: more would have the
// kernel drop connection attempts and the test measure TCP retries.
TEST_F(WebClientTest, ConcurrentRequestsEachGetTheirOwnResult) {
  engine::WebClient client(TestSettings());
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
  for (int i = 0; i < 4; ++i) requests.push_back(client.Get(server_->Url(i % 2 ? "/missing" : "/hello")));
  // Poll belongs to the client, not to one request, so later requests may already be done when
  // their turn comes.
  for (auto& r : requests) ASSERT_TRUE(PumpUntilDone(client, *r));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(requests[i]->Status(), i % 2 ? 404 : 200);
    EXPECT_EQ(requests[i]->BodyText(), i % 2 ? "not here" : "hello, boat");
  }
}

TEST_F(WebClientTest, DroppedRequestIsCancelledOnTheNextPoll) {
  engine::WebClient client(TestSettings());
  auto request = client.Get(server_->Url("/stall"));
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  // This was the test's one handle. Dropping it is the whole cancellation, and the next Poll takes
  // the request out of flight.
  request.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebClientTest, ClientDestroyedMidFlightCancelsItsRequests) {
  // Declared outside the block so that it outlives the client. Destroying the client must still
  // complete it with an error, or code waiting on Done() would wait for ever.
  std::shared_ptr<engine::WebRequest> request;
  {
    engine::WebClient client(TestSettings());
    request = client.Get(server_->Url("/stall"));
    client.Poll();
  }
  ASSERT_TRUE(request->Done());
  EXPECT_THAT(request->Error(), HasSubstr("cancelled"));
  EXPECT_THAT(request->Error(), HasSubstr(request->Url()));
}

TEST_F(WebClientTest, NewSettingsApplyToLaterRequests) {
  engine::WebClient client(TestSettings());
  auto s = client.Settings();
  // The body "hello, boat" has 11 bytes, so a limit of 4 must fail it.
  s.maxBytes = 4;
  client.SetSettings(s);
  auto request = client.Get(server_->Url("/hello"));
  ASSERT_TRUE(PumpUntilDone(client, *request));
  EXPECT_THAT(request->Error(), HasSubstr("larger than 4 bytes"));
}

TEST_F(WebClientTest, ARequestMayHaveATighterBoundOfItsOwn) {
  engine::WebClient client(TestSettings());
  auto tight = client.Get(server_->Url("/hello"), 4);
  auto loose = client.Get(server_->Url("/hello"), 1 << 30);
  ASSERT_TRUE(PumpUntilDone(client, *tight));
  ASSERT_TRUE(PumpUntilDone(client, *loose));
  EXPECT_THAT(tight->Error(), HasSubstr("larger than 4 bytes"));
  EXPECT_EQ(loose->BodyText(), "hello, boat");
  // The smaller bound wins: of 1 << 30 and 65536 the settings' 65536 applies, and the 65537-byte
  // body fails.
  auto announced = client.Get(server_->Url("/announced"), 1 << 30);
  ASSERT_TRUE(PumpUntilDone(client, *announced));
  EXPECT_THAT(announced->Error(), HasSubstr("larger than 65536 bytes")) << "never looser than the settings";
}

}  // namespace
