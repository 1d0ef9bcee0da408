// A test's time zone for as long as it lives: the plants keep Brazilian local time (UTC-3, with
// summer time until 2019), the services UTC.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vs::test {

class FusoHorario {
public:
    explicit FusoHorario(const char* zona = "America/Sao_Paulo") {
        if (const char* z = std::getenv("TZ")) anterior_ = z;
        setenv("TZ", zona, 1);
        tzset();
    }
    ~FusoHorario() {
        if (anterior_) setenv("TZ", anterior_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    FusoHorario(const FusoHorario&) = delete;
    FusoHorario& operator=(const FusoHorario&) = delete;

private:
    std::optional<std::string> anterior_;
};

}  // namespace vs::test
