#pragma once
// Records the arguments of every call of one database procedure while the test runs, the
// procedure still doing its work (or the answer the test gives); the registration is put back at
// the end.

#include <string>
#include <vector>

#include "erpdb/engine/Engine.h"

namespace vs::test {

class ChamadasPacote {
public:
    explicit ChamadasPacote(const std::string& nome, vs::erpdb::ProcBody resposta = {}) {
        vs::erpdb::PackageRegistry& r = vs::erpdb::Engine::Instance().Packages();
        original_ = *r.Find(nome);
        resposta_ = resposta ? std::move(resposta) : original_.body;
        vs::erpdb::ProcDef d = original_;
        d.body = [this](vs::erpdb::CallContext& c, std::vector<Variant>& a) {
            chamadas.push_back(a);
            return resposta_(c, a);
        };
        r.Add(d);
    }
    ~ChamadasPacote() { vs::erpdb::Engine::Instance().Packages().Add(original_); }
    ChamadasPacote(const ChamadasPacote&) = delete;
    ChamadasPacote& operator=(const ChamadasPacote&) = delete;

    std::vector<std::vector<Variant>> chamadas;

private:
    vs::erpdb::ProcDef original_;
    vs::erpdb::ProcBody resposta_;
};

}  // namespace vs::test
