// SOAP run time: the remote interface over HTTP.
//
// A THTTPRIO stands for one registered port type at one endpoint. Invoke writes the request
// envelope, posts it with the operation's SOAPAction header and "text/xml; charset=utf-8",
// and reads the reply. A SOAP fault in the reply (whatever the HTTP status) is raised as
// ESOAPFault with its faultcode and faultstring; an HTTP error status without a fault as
// ESOAPHTTPException; no answer at all as vs::net::ENetError (ENetTimeout on a time-out).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "platform/net/SoapEnvelope.h"

namespace vs::soap {

class THTTPRIO {
 public:
  explicit THTTPRIO(const TInterfaceDecl& intf, std::string url = {});

  std::string URL;
  int ConnectTimeoutMs = vs::net::kDefaultConnectTimeoutMs;  // zero or less: the default
  int TimeoutMs = vs::net::kDefaultTimeoutMs;                // whole call; zero or less: default
  std::string UserName, Password;                            // HTTP basic authentication
  vs::net::THttpHeaders ExtraHeaders;
  std::string CaFile, ClientCertFile, ClientKeyFile, ClientKeyPassword;

  // Hooks on the texts as they go out and come back (the method's name and the XML).
  std::function<void(const std::string&, std::string&)> OnBeforeExecute;
  std::function<void(const std::string&, std::string&)> OnAfterExecute;

  // One argument per parameter that is not out-only, in parameter order.
  TSoapReply Invoke(const std::string& method, const std::vector<TSoapValue>& args);

  const TInterfaceDecl& Interface() const { return *intf_; }
  const std::string& LastRequest() const { return lastRequest_; }
  const std::string& LastResponse() const { return lastResponse_; }

 private:
  const TInterfaceDecl* intf_;
  std::string lastRequest_, lastResponse_;
};

}  // namespace vs::soap
