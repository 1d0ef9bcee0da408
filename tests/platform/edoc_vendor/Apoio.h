#pragma once
// What the component tests share: the run's certificates and folders, the fake authority set up
// for the component, fixture files, schema validation and the golden texts.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "platform/edoc_vendor/Componentes.h"
#include "tests/support/fakes/SefazFake.h"

namespace vs::edoc_teste {

inline const std::string kCnpj = "12345678000199";
inline const std::string kSenha = "s3nh@-do-A1";

// The run's folder (removed at exit) and certificates.
std::string PastaExecucao();
const vs::fakes::SefazCertificados& CertificadosExecucao();

std::string Le(const std::string& arquivo);
// A fixture file of tests/platform/edoc_vendor/dados.
std::string Dados(const std::string& nome);
// "" when valid against the published schema (a path under the shared xsd folder).
std::string ValidaEsquema(const std::string& xml, const std::string& esquema);
// The text equals dados/ouro/<nome>; VS_ATUALIZA_OURO=1 rewrites the file instead.
void ComparaComOuro(const std::string& xml, const std::string& nome);
pugi::xml_node Raiz(pugi::xml_document& d, const std::string& xml);

// A fake authority running, with the component's configuration file written for it; each test
// gets its own folder of processed documents.
class ComponenteTeste : public ::testing::Test {
protected:
    vs::fakes::SefazFake sefaz{CertificadosExecucao(), VS_XSD_DIR};
    std::string ini;
    std::string pastaXml;
    void SetUp() override;
    void Configura(TspdComponente& c);
};

}  // namespace vs::edoc_teste
