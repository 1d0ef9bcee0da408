// What the REST clients of the integrations share: one HTTP exchange with the services'
// time-out, redirects that never carry credentials to another origin, and date-times in
// ISO 8601 UTC form.
#pragma once

#include <string>

#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"

namespace vs::integrations {

constexpr int kRestTimeoutMs = 30000;

// Sends the request, following up to ten redirects itself: a redirect to the same scheme, host
// and port keeps the authorization (basic credentials and the Authorization header); one to
// another origin drops it. A 303, and a 301/302 answering a POST, become a GET without body.
// ENetError / ENetTimeout as THttpClient::Send.
vs::net::THttpResponse EnviaComRedirecionamento(vs::net::THttpRequest request);

// A local wall-clock moment as "yyyy-mm-ddThh:nn:ss.zzzZ", converted to UTC first (the
// suffix says UTC, so the value must be UTC).
std::string DataHoraISO8601Utc(TDateTime local);

}  // namespace vs::integrations

namespace vs::integrations {

// An ISO 8601 date-time of a service as local wall-clock time: a value with "Z" or an offset
// is converted, one without is taken as local already. EConvertError when malformed.
TDateTime ISO8601ParaLocal(const std::string& texto);

}  // namespace vs::integrations
