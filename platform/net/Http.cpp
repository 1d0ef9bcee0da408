/*
 * Sends HTTP requests through libcurl and turns the outcome into a response object or an
 * exception. A request passes from Send to Exchange, which sets up one curl handle, lets OnBody
 * and OnHeader fill a TReceived on its stack, and reports any redirect target back. Send itself
 * walks the redirects, so it can compare origins before credentials go out again. Threads share
 * three things: the pool of idle handles, the counter of time spent in calls, and the response
 * limit read once from the environment.
 */
#include "platform/net/Http.h"

#include "platform/data/WriteTransactions.h"
#include "platform/rtl/SysUtils.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace vs::net {

namespace {

// Summed over the threads, so parallel calls can add up to more than the elapsed time. Relaxed
// order is enough because no other data is published through it.
std::atomic<std::int64_t> outsideCallNs{0};  // OutsideCallNsSoFar

// Header lines reach OnHeader with their closing CR LF, which this takes off; a text of blanks
// alone gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

void GlobalInit() {
  // curl's global set-up must come before the first handle and run once, even when several threads
  // send their first request together.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one exchange, reached by both callbacks through their user pointer. Exchange fills it
// by position, so the order of the first three fields matters.
struct TReceived {
  std::string body;
  THttpResponse* response;
  size_t limit = 0;
  bool tooLarge = false;
  bool head = false;  // a HEAD's Content-Length names no body it sends
};

// The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and 7
// bytes held, a chunk of 3 is taken and one of 4 is refused. Returning a count other than the one
// received makes curl fail the transfer; tooLarge tells Exchange why.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<TReceived*>(user);
  if (size * count > r->limit - r->body.size()) {
    r->tooLarge = true;
    return 0;  // curl stops the transfer
  }
  r->body.append(data, size * count);
  return size * count;
}

// curl passes one whole header line at a time, without a terminating zero, hence the string_view
// with an explicit length. The blank line that ends the headers has no colon and is passed over.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<TReceived*>(user);
  auto* r = received->response;
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a redirect or a 100 Continue): start over.
    r->Headers.clear();
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text is "Not Found". A status
    // line without a second space leaves it empty.
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    r->StatusText = sp2 == std::string_view::npos ? std::string() : Trim(line.substr(sp2 + 1));
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon splits, so a value may hold others. Repeated headers stay as separate
    // entries, in order of arrival.
    r->Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    // A body announced larger than the limit is not waited for.
    if (!received->head && ::SameText(r->Headers.back().first, "Content-Length")) {
      const std::string& v = r->Headers.back().second;
      char* end = nullptr;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // A length equal to the limit passes. A value that is not wholly a number is ignored here,
      // and a chunked answer announces none; OnBody still counts the bytes then.
      if (end && *end == '\0' && !v.empty() && n > received->limit) {
        received->tooLarge = true;
        return 0;  // curl stops the transfer
      }
    }
  }
  return size * count;
}

// Handles whose kept-alive connections wait for the next KeepAlive request (curl keeps a handle's
// connections, session ids and DNS answers across curl_easy_reset).
class TIdleHandles {
 public:
  // Taking the handle out of the list gives the caller sole use of it, as a curl handle must not
  // serve two threads at once. The result is null when curl cannot create one.
  CURL* Take() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (!idle_.empty()) {
        CURL* c = idle_.back();
        idle_.pop_back();
        return c;
      }
    }
    return curl_easy_init();
  }
  void Give(CURL* c) {
    // The reset comes before the handle is shared again: it drops the last request's options,
    // among them its credentials and the pointers into Exchange's stack frame.
    curl_easy_reset(c);
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (idle_.size() < kMaxIdle) {
        idle_.push_back(c);
        return;
      }
    }
    curl_easy_cleanup(c);
  }
  void Clear() {
    // The list is emptied under the lock but closed outside it, so shutting connections down does
    // not hold up other threads. Handles in use are not touched and may come back to the pool
    // later.
    std::vector<CURL*> v;
    {
      std::lock_guard<std::mutex> lock(mu_);
      v.swap(idle_);
    }
    for (CURL* c : v) curl_easy_cleanup(c);
  }

 private:
  static constexpr size_t kMaxIdle = 4;
  std::mutex mu_;
  std::vector<CURL*> idle_;
};

// Never destroyed: at exit the system closes the sockets, and TLS state is not freed after OpenSSL's own clean-up.
TIdleHandles& Idle() {
  static TIdleHandles* idle = new TIdleHandles;
  return *idle;
}

// The request's handle: back to the idle ones after an answer when kept alive, else closed.
struct THandle {
  CURL* curl;
  // Starts false so that an exception in Exchange closes the handle instead of pooling it.
  bool keep = false;
  ~THandle() {
    if (!curl) return;
    if (keep) Idle().Give(curl);
    else curl_easy_cleanup(curl);
  }
};
struct TSlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Whether the request would hand a secret to whoever answers it.
bool CarriesCredentials(const THttpRequest& rq) {
  // A body counts as a secret whatever it holds, so a POST repeated by a 307 is not carried to
  // another origin.
  if (!rq.Body.empty() || !rq.UserName.empty() || !rq.ClientCertFile.empty() || !rq.ClientCertBlob.empty())
    return true;
  for (const auto& [n, v] : rq.Headers)
    if (::SameText(n, "Authorization") || ::SameText(n, "Cookie")) return true;
  return false;
}

}  // namespace

size_t LimiteRespostaHttp() {
  // Read at the first call and then fixed for the process. "1048576" gives 1 MiB; unset, "0" or
  // "10MB" give the default of 64 MiB (67108864 bytes).
  static const size_t limit = [] {
    const char* v = std::getenv("VS_HTTP_LIMITE_RESPOSTA");
    char* end = nullptr;
    const unsigned long long n = v ? std::strtoull(v, &end, 10) : 0;
    return n > 0 && end && *end == '\0' ? static_cast<size_t>(n) : size_t(64) << 20;
  }();
  return limit;
}

// Scheme, host and port in lower case, or empty when the URL does not parse. The default port is
// filled in, so an https URL without a port equals the same one with ":443".
std::string OrigemUrl(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return {};
  std::string r;
  char *scheme = nullptr, *host = nullptr, *port = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    r = ::LowerCase(std::string(scheme) + "://" + host + ":" + port);
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return r;
}

// Replaces the value of the first entry with that name, keeping its place and spelling, or else
// appends one.
void THttpRequest::SetHeader(std::string name, std::string value) {
  for (auto& [n, v] : Headers)
    if (::SameText(n, name)) {
      v = std::move(value);
      return;
    }
  Headers.emplace_back(std::move(name), std::move(value));
}

// Gives the first match; an absent header and an empty one both read as an empty string.
std::string THttpResponse::Header(std::string_view name) const {
  for (const auto& [n, v] : Headers)
    if (::SameText(n, name)) return v;
  return {};
}

namespace {

// One exchange, no redirect followed; `location` receives the absolute target of a redirect.
THttpResponse Exchange(const THttpRequest& rq, std::string& location) {
  GlobalInit();
  THandle handle{rq.KeepAlive ? Idle().Take() : curl_easy_init()};
  if (!handle.curl) throw ENetError("HTTP client could not be started");
  CURL* c = handle.curl;

  THttpResponse response;
  TReceived received{{}, &response, rq.MaxResponseBytes ? rq.MaxResponseBytes : LimiteRespostaHttp()};
  received.head = ::SameText(rq.Method.empty() ? std::string("GET") : rq.Method, "HEAD");
  char errorText[CURL_ERROR_SIZE] = {0};

  // Zero or negative means the default. The total covers connecting too, and starts afresh for
  // each transfer, so every redirect followed by Send has the whole time again.
  const long connectMs = rq.ConnectTimeoutMs > 0 ? rq.ConnectTimeoutMs : kDefaultConnectTimeoutMs;
  const long totalMs = rq.TimeoutMs > 0 ? rq.TimeoutMs : kDefaultTimeoutMs;

  curl_easy_setopt(c, CURLOPT_URL, rq.Url.c_str());
  // Without this curl may use signals for time-outs, which is unsafe in a process with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Send feeds redirect targets back in as plain URLs, so this list is what keeps a redirect from
  // reaching another scheme such as file.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);
  // OnBody then receives decoded bytes, so the limit applies to the unpacked size, while
  // Content-Length gives the size on the wire.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  if (!rq.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, rq.CaFile.c_str());
  curl_blob certBlob{const_cast<char*>(rq.ClientCertBlob.data()), rq.ClientCertBlob.size(), CURL_BLOB_COPY};
  curl_blob keyBlob{const_cast<char*>(rq.ClientKeyBlob.data()), rq.ClientKeyBlob.size(), CURL_BLOB_COPY};
  if (!rq.ClientCertBlob.empty()) curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &certBlob);
  else if (!rq.ClientCertFile.empty()) curl_easy_setopt(c, CURLOPT_SSLCERT, rq.ClientCertFile.c_str());
  if (!rq.ClientCertType.empty()) curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, rq.ClientCertType.c_str());
  if (!rq.ClientKeyBlob.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &keyBlob);
    curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
  } else if (!rq.ClientKeyFile.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLKEY, rq.ClientKeyFile.c_str());
  }
  if (!rq.ClientKeyPassword.empty())
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, rq.ClientKeyPassword.c_str());
  if (!rq.Proxy.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXY, rq.Proxy.c_str());
    if (!rq.ProxyUserName.empty()) {
      curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, rq.ProxyUserName.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, rq.ProxyPassword.c_str());
    }
  }
  if (!rq.UserName.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, rq.UserName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, rq.Password.c_str());
  }

  const std::string method = rq.Method.empty() ? std::string("GET") : rq.Method;
  const bool sendsBody = !rq.Body.empty() || ::SameText(method, "POST") || ::SameText(method, "PUT") ||
                         ::SameText(method, "PATCH");
  if (::SameText(method, "HEAD")) {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (sendsBody) {
    // curl keeps this pointer without copying, so the request must outlive the transfer. The
    // explicit size lets the body hold zero bytes. These options imply POST, which is why another
    // method is named again below.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, rq.Body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.Body.size()));
    if (!::SameText(method, "POST")) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (!::SameText(method, "GET")) {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  std::unique_ptr<curl_slist, TSlistDeleter> headers;
  bool hasExpect = false;
  for (const auto& [n, v] : rq.Headers) {
    if (::SameText(n, "Expect")) hasExpect = true;
    // curl reads "Name;" as a header to send with an empty value, whereas "Name:" would remove the
    // header.
    const std::string line = v.empty() ? n + ";" : n + ": " + v;
    curl_slist* l = curl_slist_append(headers.get(), line.c_str());
    if (!l) throw ENetError("HTTP client out of memory");
    // The append returned the head of the list already owned; releasing first keeps reset from
    // freeing it. When the append fails, the old list is still owned and gets freed.
    headers.release();
    headers.reset(l);
  }
  if (!hasExpect) {  // no "100 Continue" round trip for large bodies
    curl_slist* l = curl_slist_append(headers.get(), "Expect:");
    if (!l) throw ENetError("HTTP client out of memory");
    headers.release();
    headers.reset(l);
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  CURLcode rc = curl_easy_perform(c);
  // A kept connection the peer closed while it lay idle fails in the send, before the peer read
  // the request (curl itself sends again only when nothing came back after a whole send): sent
  // once more on a new connection.
  long made = 1;
  // Zero new connections means an old one was reused. Nothing may have been received yet, since a
  // second run would append to the same body and headers.
  if (rc == CURLE_SEND_ERROR && rq.KeepAlive && curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK &&
      made == 0 && !received.tooLarge && received.body.empty() && response.Headers.empty() &&
      response.StatusText.empty()) {
    errorText[0] = 0;
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    rc = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 0L);
  }
  // Tested before the result code, because a stop by a callback would otherwise show as a general
  // write error.
  if (received.tooLarge)
    throw ENetRespostaGrande(method + " " + rq.Url + ": resposta maior que o limite de " + std::to_string(received.limit) +
                             " bytes" + (rq.MaxResponseBytes ? "" : " (VS_HTTP_LIMITE_RESPOSTA)"));
  if (rc != CURLE_OK) {
    std::string text = errorText[0] ? errorText : curl_easy_strerror(rc);
    const std::string message = method + " " + rq.Url + ": " + text;
    if (rc == CURLE_OPERATION_TIMEDOUT) throw ENetTimeout(message);
    throw ENetError(message);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  handle.keep = rq.KeepAlive;
  response.StatusCode = static_cast<int>(status);
  response.Body = std::move(received.body);
  char* target = nullptr;
  location.clear();
  // The target is memory of the handle, so it is copied before the handle is pooled or closed on
  // return.
  if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target) location = target;
  return response;
}

}  // namespace

THttpResponse THttpClient::Send(const THttpRequest& request) const {
  // The peer may take its time-out to answer: no other user's save may wait on this one's lock.
  if (vs::data::WriteTransactionsOpen() > 0 && !vs::data::OutsideCallInTransactionAllowed())
    vs::data::CheckNoWriteTransaction("an outside call (" + request.Method + " " +
                                      request.Url.substr(0, request.Url.find('?')) + ")");
  std::string location;
  const auto since = std::chrono::steady_clock::now();
  // The destructor adds the time on return and on exception alike, and one Send counts its
  // redirects in the same span.
  struct Timed {
    std::chrono::steady_clock::time_point since;
    ~Timed() {
      outsideCallNs.fetch_add(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - since).count(),
          std::memory_order_relaxed);
    }
  } timed{since};
  THttpResponse r = Exchange(request, location);
  if (!request.FollowRedirects) return r;
  THttpRequest rq = request;
  const std::string origem = OrigemUrl(request.Url);
  // Follows 301, 302, 303, 307 and 308, at most ten times; after that the last redirect is itself
  // the answer.
  for (int redirects = 0; redirects < 10 && !location.empty() && r.StatusCode >= 301 && r.StatusCode <= 308 &&
                          r.StatusCode != 304 && r.StatusCode != 305 && r.StatusCode != 306;
       ++redirects) {
    // Dropping the body comes before the origin check below: a POST answered by 303 may then go to
    // another origin if it holds no other credentials. A 307 or 308 repeats method and body.
    if (r.StatusCode == 303 || ((r.StatusCode == 301 || r.StatusCode == 302) && ::SameText(rq.Method, "POST"))) {
      rq.Method = "GET";
      rq.Body.clear();
    }
    // Elsewhere only what holds no secret; the redirect itself is then the answer.
    if (OrigemUrl(location) != origem && CarriesCredentials(rq)) return r;
    rq.Url = location;
    r = Exchange(rq, location);
  }
  return r;
}

void CloseIdleConnections() { Idle().Clear(); }

// A call still running is not in the sum until it ends.
std::int64_t OutsideCallNsSoFar() { return outsideCallNs.load(std::memory_order_relaxed); }

THttpResponse THttpClient::Get(const std::string& url, const THttpHeaders& headers) const {
  THttpRequest rq;
  rq.Url = url;
  rq.Headers = headers;
  return Send(rq);
}

THttpResponse THttpClient::Post(const std::string& url, const std::string& body,
                                const std::string& contentType, const THttpHeaders& headers) const {
  THttpRequest rq;
  rq.Method = "POST";
  rq.Url = url;
  rq.Headers = headers;
  // Set after the caller's headers are copied, so contentType wins over a Content-Type among them.
  rq.SetHeader("Content-Type", contentType);
  rq.Body = body;
  return Send(rq);
}

}  // namespace vs::net
