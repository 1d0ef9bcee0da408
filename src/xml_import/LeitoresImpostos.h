#pragma once
// The tax-group readers of the import: one tax group of a bound document in, its situation code
// and amounts out as the document's texts. Every reader empties its outputs first and reads the
// first choice of the group whose situation code (CST or CSOSN) is not empty.

#include <memory>
#include <string>

#include "src/xml_bindings/procCTe_v104/procCTe_v104.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"
#include "src/xml_bindings/procNFe_v200/procNFe_v200.h"
#include "src/xml_bindings/procNFe_v310/procNFe_v310.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

namespace vs::xml_import {

std::string LeICMSNFe(const std::shared_ptr<procNFe_v400::IXMLICMS>& ICMS, TTextosImpostoItem& T);
std::string LeICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& ICMS, TTextosImpostoItem& T);
std::string LeIPINFe(const std::shared_ptr<procNFe_v400::IXMLTIpi>& IPI, TTextosImpostoItem& T);
std::string LePISNFe(const std::shared_ptr<procNFe_v400::IXMLPIS>& PIS, TTextosImpostoItem& T);
std::string LeCOFINSNFe(const std::shared_ptr<procNFe_v400::IXMLCOFINS>& COFINS, TTextosImpostoItem& T);
// The same readers over the older layouts (no FCP there).
std::string LeICMSNFe(const std::shared_ptr<procNFe_v310::IXMLICMS>& ICMS, TTextosImpostoItem& T);
std::string LeIPINFe(const std::shared_ptr<procNFe_v310::IXMLTIpi>& IPI, TTextosImpostoItem& T);
std::string LePISNFe(const std::shared_ptr<procNFe_v310::IXMLPIS>& PIS, TTextosImpostoItem& T);
std::string LeCOFINSNFe(const std::shared_ptr<procNFe_v310::IXMLCOFINS>& COFINS, TTextosImpostoItem& T);
std::string LeICMSNFe(const std::shared_ptr<procNFe_v200::IXMLICMS>& ICMS, TTextosImpostoItem& T);
std::string LeIPINFe(const std::shared_ptr<procNFe_v200::IXMLIPI>& IPI, TTextosImpostoItem& T);
std::string LePISNFe(const std::shared_ptr<procNFe_v200::IXMLPIS>& PIS, TTextosImpostoItem& T);
std::string LeCOFINSNFe(const std::shared_ptr<procNFe_v200::IXMLCOFINS>& COFINS, TTextosImpostoItem& T);
std::string LeICMSCTe(const std::shared_ptr<procCTe_v104::IXMLTImp>& ICMS, TTextosImpostoItem& T);

}  // namespace vs::xml_import
