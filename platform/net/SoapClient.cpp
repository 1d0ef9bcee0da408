/*
 * Runs one remote operation as a single HTTP POST and turns the outcome into a typed reply or an
 * exception. Invoke has the envelope built, passes it through the before hook, sends it with the
 * object's connection settings, passes the answer through the after hook and has it parsed. The
 * helpers serve interfaces registered with an ISO-8859-1 encoding, because the envelope code
 * itself works in UTF-8. Each call overwrites the last request and response texts.
 */
#include "platform/net/SoapClient.h"

#include <cctype>

namespace vs::soap {

namespace {

bool IsLatin1(const std::string& encoding) {
  std::string e;
  for (char c : encoding) e += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e == "ISO-8859-1" || e == "ISO8859-1" || e == "LATIN1";
}

// UTF-8 to ISO-8859-1: characters beyond it travel as a character reference, so no text
// is lost and the envelope stays well-formed.
std::string Utf8ToLatin1(const std::string& s) {
  // The lead byte tells the sequence length: C3 A9 gives code point E9 and goes out as that one
  // byte, while E2 82 AC gives 20AC and goes out as "&#8364;".
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned cp = c;
    int n = 1;
    if (c >= 0xF0 && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      n = 2;
    }
    // The input is already serialised XML, so the ampersand added here is not escaped a second
    // time.
    if (cp < 0x100)
      r += static_cast<char>(cp);
    else
      r += "&#" + std::to_string(cp) + ";";
    i += static_cast<std::size_t>(n);
  }
  return r;
}

// A byte from 80 up becomes two: E9 gives C3 (its top two bits) and A9 (its low six).
std::string Latin1ToUtf8(const std::string& s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      r += ch;
    } else {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A reply in ISO-8859-1 (said by its content type or its XML declaration) read as UTF-8, its
// declaration dropped so the parser does not read it twice.
std::string ReplyAsUtf8(const vs::net::THttpResponse& rs, std::string body) {
  // Either sign is enough: the content type, or the declaration. Only the text before "?>" is
  // searched, so the same words further down the body do not count.
  bool latin1 = Lower(rs.Header("Content-Type")).find("iso-8859-1") != std::string::npos;
  std::size_t declEnd = std::string::npos;
  if (body.compare(0, 5, "<?xml") == 0) {
    declEnd = body.find("?>");
    if (declEnd != std::string::npos && Lower(body.substr(0, declEnd)).find("iso-8859-1") != std::string::npos)
      latin1 = true;
  }
  if (!latin1) return body;
  if (declEnd != std::string::npos) body.erase(0, declEnd + 2);
  return Latin1ToUtf8(body);
}

}  // namespace

// Only the address of the interface description is kept, so it must outlive this object.
THTTPRIO::THTTPRIO(const TInterfaceDecl& intf, std::string url) : URL(std::move(url)), intf_(&intf) {}

TSoapReply THTTPRIO::Invoke(const std::string& method, const std::vector<TSoapValue>& args) {
  if (URL.empty()) throw ESOAPError("No endpoint address for " + intf_->Name);
  const auto* decl = intf_->FindMethod(method);
  if (!decl) throw ESOAPError(method + " is not an operation of " + intf_->Name);

  std::string request = BuildSoapRequest(*intf_, decl->Name, args);
  // The hook may change the text; the changed text is what is recorded and sent.
  if (OnBeforeExecute) OnBeforeExecute(decl->Name, request);
  lastRequest_ = request;
  // Cleared before sending, so that a call that gets no answer does not leave the previous call's
  // response behind.
  lastResponse_.clear();

  vs::net::THttpRequest rq;
  rq.Method = "POST";
  rq.Url = URL;
  rq.ConnectTimeoutMs = ConnectTimeoutMs;
  rq.TimeoutMs = TimeoutMs;
  rq.UserName = UserName;
  rq.Password = Password;
  rq.CaFile = CaFile;
  rq.ClientCertFile = ClientCertFile;
  rq.ClientKeyFile = ClientKeyFile;
  rq.ClientKeyPassword = ClientKeyPassword;
  // The caller's headers go in first, since SetHeader then replaces a Content-Type or SOAPAction
  // among them.
  rq.Headers = ExtraHeaders;
  const TInterfaceEntry* entry = InvRegistry().FindInterface(*intf_);
  const bool latin1 = entry && IsLatin1(entry->WSDLEncoding);
  rq.SetHeader("Content-Type", latin1 ? "text/xml; charset=ISO-8859-1" : "text/xml; charset=utf-8");
  std::string action = "\"";
  action += InvRegistry().GetActionURIOfMethod(*intf_, decl->Name);
  action += '"';
  rq.SetHeader("SOAPAction", std::move(action));
  rq.Body = latin1 ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Utf8ToLatin1(request)
                   : std::move(request);

  vs::net::THttpResponse rs = vs::net::THttpClient().Send(rq);
  std::string response = latin1 ? ReplyAsUtf8(rs, std::move(rs.Body)) : std::move(rs.Body);
  if (OnAfterExecute) OnAfterExecute(decl->Name, response);
  lastResponse_ = response;

  // This must come before the status check: SOAP 1.1 faults arrive with HTTP 500 and would
  // otherwise surface as plain HTTP errors without their fault code.
  RaiseIfSoapFault(response, rs.StatusCode);
  if (!rs.IsSuccess())
    throw ESOAPHTTPException(
        "HTTP " + std::to_string(rs.StatusCode) +
            (rs.StatusText.empty() ? std::string() : " " + rs.StatusText) + " from " + URL,
        rs.StatusCode, response);
  return ParseSoapResponse(*intf_, decl->Name, response, rs.StatusCode);
}

}  // namespace vs::soap
