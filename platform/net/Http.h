// A small HTTP client over libcurl for every outside call (SOAP and REST).
//
// Time-outs are always in force: a request whose connect or total time-out is zero or negative
// gets the defaults. TLS peers are always verified (certificate chain and host name); a request
// may name its own CA bundle and a client certificate for mutual TLS, never switch checks off.
// HTTP error statuses are answers, not errors: Send returns them; ENetError (ENetTimeout for
// time-outs) stands for a request that got no answer, or for an answer whose body (as decoded)
// outgrows the reply limit. A redirect is followed (when asked) to another scheme, host or port
// only when the request carries no credentials: no body, no basic authentication, no
// Authorization or Cookie header and no client certificate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/NetErrors.h"

namespace vs::net {

using THttpHeaders = std::vector<std::pair<std::string, std::string>>;

constexpr int kDefaultConnectTimeoutMs = 15000;
constexpr int kDefaultTimeoutMs = 60000;
// The largest reply body taken: the setting VS_HTTP_LIMITE_RESPOSTA (bytes) of the environment,
// else 64 MiB, far above any reply of the peers (their largest, a distribution batch, is a few MB).
size_t LimiteRespostaHttp();
// Scheme, host and port of a URL, lower case and with the scheme's default port spelt out
// ("https://psp.exemplo:443"); "" when it is not an absolute URL.
std::string OrigemUrl(const std::string& url);

struct THttpRequest {
  std::string Method = "GET";  // GET, POST, PUT, PATCH, DELETE, HEAD ...
  std::string Url;
  THttpHeaders Headers;  // sent in this order
  std::string Body;      // sent when not empty, or always for POST/PUT/PATCH
  int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
  int TimeoutMs = kDefaultTimeoutMs;  // the whole transfer
  bool FollowRedirects = false;
  std::string UserName, Password;  // HTTP basic authentication when UserName is set
  std::string CaFile;              // CA bundle that replaces the system's
  std::string ClientCertFile, ClientKeyFile, ClientKeyPassword;  // PEM, for mutual TLS
  // "P12" when ClientCertFile is a PKCS#12 file holding certificate and key (ClientKeyFile
  // then stays empty and ClientKeyPassword opens it); empty for PEM.
  std::string ClientCertType;
  // The same material held in memory (taken instead of the files when set): a PKCS#12 or PEM
  // certificate, and a PEM key. Key material never has to touch the disk.
  std::string ClientCertBlob, ClientKeyBlob;
  size_t MaxResponseBytes = 0;  // 0: LimiteRespostaHttp()
  // An HTTP proxy, "host:port" ("" for none set here), with its basic-authentication user.
  std::string Proxy, ProxyUserName, ProxyPassword;
  // Leaves the connection open after the answer, for the next request to the same peer with the
  // same TLS settings: no new connection and handshake per request to a service called often.
  bool KeepAlive = false;

  void SetHeader(std::string name, std::string value);  // replaces one of the same name
};

struct THttpResponse {
  int StatusCode = 0;
  std::string StatusText;  // reason phrase of the status line
  THttpHeaders Headers;    // of the final response
  std::string Body;

  // Value of the first header of that name (letter case ignored), "" when absent.
  std::string Header(std::string_view name) const;
  bool IsSuccess() const { return StatusCode >= 200 && StatusCode < 300; }
};

class THttpClient {
 public:
  // Sends the request and waits for the answer. ENetTimeout when a time-out runs out,
  // ENetError for any other failure to get an answer.
  THttpResponse Send(const THttpRequest& request) const;

  THttpResponse Get(const std::string& url, const THttpHeaders& headers = {}) const;
  THttpResponse Post(const std::string& url, const std::string& body,
                     const std::string& contentType, const THttpHeaders& headers = {}) const;
};

// Closes the connections left open by KeepAlive requests (the library's exit, a peer stopping).
void CloseIdleConnections();

// Nanoseconds this process's threads spent in outside calls since it started (what the
// department server's worker waited for its peers).
std::int64_t OutsideCallNsSoFar();

}  // namespace vs::net
