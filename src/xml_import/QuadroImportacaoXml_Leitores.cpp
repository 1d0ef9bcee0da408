// The tax-group readers of an item and the look-ups of the import form.
#include "src/xml_import/LeitoresImpostos.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"

namespace vs::xml_import {

namespace {

// Regular-regime choices: situation = orig + CST.
template <class G>
bool Cst(const std::shared_ptr<G>& g, std::string& situacao) {
    // An empty CST is taken to mean that the item does not carry this group; situacao is then left
    // untouched and the caller goes on to the next one.
    std::string cst = g->Get_CST();
    if (cst.empty()) return false;
    // Origin "0" with CST "60" gives "060".
    situacao = g->Get_Orig() + cst;
    return true;
}

// Counterpart of Cst for the Simples Nacional groups, with the same result on an empty code. CSOSN
// is already three digits long, so the origin is not put in front: "102" stays "102".
template <class G>
bool Csosn(const std::shared_ptr<G>& g, std::string& situacao) {
    std::string csosn = g->Get_CSOSN();
    if (csosn.empty()) return false;
    situacao = csosn;
    return true;
}

// Copies rate, base and amount of the issuer's own ICMS as the text found in the XML, with no
// conversion or calculation. A group type lacking one of these getters fails to compile, so the
// call belongs only in branches whose group has all three.
template <class G>
void Proprio(const std::shared_ptr<G>& g, TTextosImpostoItem& T) {
    T.AliquotaICMS = g->Get_PICMS();
    T.BaseICMS = g->Get_VBC();
    T.ValorICMS = g->Get_VICMS();
}

// Same copy for the ICMS charged by substitution on this invoice. Tax retained at an earlier stage
// goes to the separate Ret fields and never passes through here.
template <class G>
void ST(const std::shared_ptr<G>& g, TTextosImpostoItem& T) {
    T.BaseICMSST = g->Get_VBCST();
    T.AliquotaICMSST = g->Get_PICMSST();
    T.ValorICMSST = g->Get_VICMSST();
}

// The FCP fields exist from layout 4.00 on; older layouts' groups have none to read.
template <class G>
void FCPST(const std::shared_ptr<G>& g, TTextosImpostoItem& T) {
    // The test is made at compile time for each group type: without the getter the body vanishes
    // and the three fields stay as LimpaICMS left them, empty. Only Get_VFCPST is probed, so a
    // group that offers it must offer base and rate too.
    if constexpr (requires { g->Get_VFCPST(); }) {
    T.BaseCalculoFCPST = g->Get_VBCFCPST();
    T.AliquotaCalculoFCPST = g->Get_PFCPST();
    T.ValorFCPST = g->Get_VFCPST();
    }
}

template <class G>
void FCPSTRet(const std::shared_ptr<G>& g, TTextosImpostoItem& T) {
    // Same compile-time test for the retained FCP, again probing the amount alone on behalf of all
    // three getters.
    if constexpr (requires { g->Get_VFCPSTRet(); }) {
    T.BaseCalculoFCPSTRet = g->Get_VBCFCPSTRet();
    T.AliquotaCalculooFCPSTRet = g->Get_PFCPSTRet();
    T.ValoroFCPSTRet = g->Get_VFCPSTRet();
    }
}

// pST (the retained rate) exists from layout 4.00 on.
template <class G>
std::string TaxaSTRetida(const std::shared_ptr<G>& g) {
    // The else belongs to the compile-time choice: for a group without Get_PST only the empty
    // result is compiled, and the retained rate stays blank.
    if constexpr (requires { g->Get_PST(); }) return g->Get_PST();
    else return {};
}

// The same record is filled again for one item after another, so whatever a branch does not write
// must be blank beforehand. If an ICMS40 item followed an ICMS00 one without this, it would show
// the earlier rate, base and amount. Any field newly written by LeICMSNFeT has to join this list.
void LimpaICMS(TTextosImpostoItem& T) {
    for (std::string* s : {&T.CstICMS, &T.AliquotaICMS, &T.BaseICMS, &T.ValorICMS, &T.AliquotaICMSReducao,
                           &T.BaseICMSST, &T.AliquotaICMSST, &T.ValorICMSST, &T.AliquotaICMSReducaoST,
                           &T.BaseCalculoFCPST, &T.AliquotaCalculoFCPST, &T.ValorFCPST, &T.BaseCalculoFCPSTRet,
                           &T.AliquotaCalculooFCPSTRet, &T.ValoroFCPSTRet, &T.BaseICMSSTRet, &T.AliquotaICMSSTRet,
                           &T.ValorICMSSTRet})
        s->clear();
}

// One body per tax group for every NF-e and CT-e layout: the layouts name their groups alike.
template <class V>
std::string LeICMSNFeT(const std::shared_ptr<V>& I, TTextosImpostoItem& T) {
    // Clearing comes before the first test because the branches below write only the fields their
    // own group has.
    LimpaICMS(T);
    // s refers to the record's field itself, so a successful test stores the situation there and
    // the return value is a copy of it.
    std::string& s = T.CstICMS;
    // The groups are tried in order and the first with a non-empty code wins; the rest are not
    // read. Each g lives in its own branch with its own type, which lets the helpers be
    // instantiated for exactly the getters that group has.
    if (auto g = I->Get_ICMS00(); Cst(g, s)) {
        Proprio(g, T);
    } else if (auto g = I->Get_ICMS10(); Cst(g, s)) {
        Proprio(g, T);
        ST(g, T);
        // Despite the field's name this is no tax rate: pRedBCST is the percentage by which the
        // substitution base is reduced.
        T.AliquotaICMSReducaoST = g->Get_PRedBCST();
        FCPST(g, T);
    } else if (auto g = I->Get_ICMS20(); Cst(g, s)) {
        Proprio(g, T);
        // pRedBC is the percentage taken off the base. The vBC copied just before is already
        // reduced: for goods of 100 and a reduction of 20 the XML carries 80, so the percentage
        // must not be applied to it again.
        T.AliquotaICMSReducao = g->Get_PRedBC();
    } else if (auto g = I->Get_ICMS30(); Cst(g, s)) {
        // In this group only the substitution tax is charged, so the issuer's own rate, base and
        // amount remain blank.
        ST(g, T);
        FCPST(g, T);
    } else if (auto g = I->Get_ICMS40(); Cst(g, s)) {
        // vICMSDeson is the relief granted, not ICMS charged: no value is read.
    } else if (auto g = I->Get_ICMS51(); Cst(g, s)) {
        Proprio(g, T);
    } else if (auto g = I->Get_ICMS60(); Cst(g, s)) {
        // These amounts were retained earlier in the chain and are not charged on this invoice.
        // Keeping them in the Ret fields stops them from being taken for the ST fields that ST()
        // fills.
        T.BaseICMSSTRet = g->Get_VBCSTRet();
        T.AliquotaICMSSTRet = TaxaSTRetida(g);
        T.ValorICMSSTRet = g->Get_VICMSSTRet();
        FCPSTRet(g, T);
    } else if (auto g = I->Get_ICMS70(); Cst(g, s)) {
        Proprio(g, T);
        T.AliquotaICMSReducao = g->Get_PRedBC();
        ST(g, T);
        T.AliquotaICMSReducaoST = g->Get_PRedBCST();
        FCPST(g, T);
    } else if (auto g = I->Get_ICMS90(); Cst(g, s)) {
        Proprio(g, T);
        ST(g, T);
        T.AliquotaICMSReducaoST = g->Get_PRedBCST();
        FCPST(g, T);
    } else if (auto g = I->Get_ICMSPart(); Cst(g, s)) {
        // Sharing between states (CST 10 or 90): own ICMS and ST as the issuer charged them.
        Proprio(g, T);
        T.AliquotaICMSReducao = g->Get_PRedBC();
        ST(g, T);
        T.AliquotaICMSReducaoST = g->Get_PRedBCST();
    } else if (auto g = I->Get_ICMSST(); Cst(g, s)) {
        // Repass of ST retained earlier (CST 41 or 60).
        T.BaseICMSSTRet = g->Get_VBCSTRet();
        T.ValorICMSSTRet = g->Get_VICMSSTRet();
    } else if (auto g = I->Get_ICMSSN101(); Csosn(g, s)) {
        // For a Simples Nacional issuer these are the rate and amount of the credit passed on to
        // the buyer. The group has no base, so BaseICMS stays blank and the amount cannot be
        // worked out again from base and rate.
        T.AliquotaICMS = g->Get_PCredSN();
        T.ValorICMS = g->Get_VCredICMSSN();
    } else if (auto g = I->Get_ICMSSN102(); Csosn(g, s)) {
    } else if (auto g = I->Get_ICMSSN201(); Csosn(g, s)) {
        T.AliquotaICMS = g->Get_PCredSN();
        T.ValorICMS = g->Get_VCredICMSSN();
        FCPST(g, T);
    } else if (auto g = I->Get_ICMSSN202(); Csosn(g, s)) {
        FCPST(g, T);
    } else if (auto g = I->Get_ICMSSN500(); Csosn(g, s)) {
        // ST retained earlier: its base, rate and value, never the value as a base.
        T.BaseICMSSTRet = g->Get_VBCSTRet();
        // Blank in layouts whose group has no pST, even when base and amount are present.
        T.AliquotaICMSSTRet = TaxaSTRetida(g);
        T.ValorICMSSTRet = g->Get_VICMSSTRet();
        FCPSTRet(g, T);
    } else if (auto g = I->Get_ICMSSN900(); Csosn(g, s)) {
        Proprio(g, T);
        ST(g, T);
        T.AliquotaICMSReducaoST = g->Get_PRedBCST();
        FCPST(g, T);
    } else {
        s.clear();
    }
    // An empty result means that none of the groups above carried a code; all the other ICMS
    // fields are then blank as well.
    return s;
}

// The CT-e reader differs from the NF-e one in the situation: it is the CST alone, such as "00",
// because freight has no origin of goods to put in front. It tries fewer groups and ends with the
// Simples Nacional one, which is looked up as a plain node.
template <class V>
std::string LeICMSCTeT(const std::shared_ptr<V>& I, TTextosImpostoItem& T) {
    for (std::string* s : {&T.CstICMS, &T.AliquotaICMS, &T.BaseICMS, &T.ValorICMS, &T.BaseICMSST, &T.AliquotaICMSST,
                           &T.ValorICMSST, &T.AliquotaICMSReducao})
        s->clear();
    // Set to true in one branch only, so it has to be reset here or a later document would inherit
    // it.
    T.SimplesNacional = false;
    std::string& s = T.CstICMS;
    // Generic because each group is a type of its own; it serves the groups that state rate, base
    // and amount.
    auto proprio = [&](const auto& g) {
        T.AliquotaICMS = g->Get_PICMS();
        T.BaseICMS = g->Get_VBC();
        T.ValorICMS = g->Get_VICMS();
    };
    // The assignment sits inside the condition: every failed test leaves s empty, and the next one
    // overwrites it. Groups 45 and 60 have empty bodies on purpose of the chain: their code is
    // kept and their amounts stay blank.
    if (auto g = I->Get_ICMS00(); !(s = g->Get_CST()).empty()) {
        proprio(g);
    } else if (auto g = I->Get_ICMS20(); !(s = g->Get_CST()).empty()) {
        proprio(g);
    } else if (auto g = I->Get_ICMS45(); !(s = g->Get_CST()).empty()) {
    } else if (auto g = I->Get_ICMS60(); !(s = g->Get_CST()).empty()) {
    } else if (auto g = I->Get_ICMS90(); !(s = g->Get_CST()).empty()) {
        // pRedBC is the base reduction and vCred a presumed credit: neither is ST.
        proprio(g);
        T.AliquotaICMSReducao = g->Get_PRedBC();
    } else if (IXMLNodePtr sn = PrimeiroFilho(I, "ICMSSN")) {
        // A Simples Nacional carrier: situation 90 (written from layout 3.00 on, implied by
        // indSN before), no rate, base or amount.
        s = Trim(TextoEm(sn, "CST"));
        if (s.empty()) s = "90";
        // The flag tells this situation 90 from the "90" of an ordinary ICMS90 group, since the
        // code alone is the same in both.
        T.SimplesNacional = true;
    } else {
        s.clear();
    }
    return s;
}

// Tries the untaxed group first, then the taxed one. As in the CT-e reader, the tests assign the
// code as they go, so when neither group has one CstIPI ends up empty.
template <class V>
std::string LeIPINFeT(const std::shared_ptr<V>& I, TTextosImpostoItem& T) {
    T.CstIPI.clear();
    T.AliquotaIPI.clear();
    T.BaseIPI.clear();
    T.ValorIPI.clear();
    // An untaxed item returns at once with its code; rate, base and amount keep the blanks set
    // above.
    if (auto g = I->Get_IPINT(); !(T.CstIPI = g->Get_CST()).empty()) return T.CstIPI;
    if (auto g = I->Get_IPITrib(); !(T.CstIPI = g->Get_CST()).empty()) {
        T.AliquotaIPI = g->Get_PIPI();
        T.BaseIPI = g->Get_VBC();
        T.ValorIPI = g->Get_VIPI();
    }
    return T.CstIPI;
}

// At most one of the four PIS groups supplies the values, the first with a code. PISNT has an
// empty body because an untaxed item has a code but no amounts.
template <class V>
std::string LePISNFeT(const std::shared_ptr<V>& I, TTextosImpostoItem& T) {
    // The short names refer to the record's own fields, so the tests and assignments below write
    // straight into T.
    std::string &cst = T.CstPIS, &aliq = T.AliquotaPIS, &base = T.BasePIS, &valor = T.ValorPIS;
    cst.clear(), aliq.clear(), base.clear(), valor.clear();
    if (auto g = I->Get_PISAliq(); !(cst = g->Get_CST()).empty()) {
        aliq = g->Get_PPIS(), base = g->Get_VBC(), valor = g->Get_VPIS();
    } else if (auto g = I->Get_PISNT(); !(cst = g->Get_CST()).empty()) {
    } else if (auto g = I->Get_PISOutr(); !(cst = g->Get_CST()).empty()) {
        aliq = g->Get_PPIS(), base = g->Get_VBC(), valor = g->Get_VPIS();
    } else if (auto g = I->Get_PISQtde(); !(cst = g->Get_CST()).empty()) {
        // This group taxes by quantity and not by percentage, so only the amount fits the record;
        // rate and base stay blank.
        valor = g->Get_VPIS();
    }
    return cst;
}

// Mirrors LePISNFeT group for group, with the same order of tests and the same blanks; a change to
// one normally belongs in the other too.
template <class V>
std::string LeCOFINSNFeT(const std::shared_ptr<V>& I, TTextosImpostoItem& T) {
    std::string &cst = T.CstCOFINS, &aliq = T.AliquotaCOFINS, &base = T.BaseCOFINS, &valor = T.ValorCOFINS;
    cst.clear(), aliq.clear(), base.clear(), valor.clear();
    if (auto g = I->Get_COFINSAliq(); !(cst = g->Get_CST()).empty()) {
        aliq = g->Get_PCOFINS(), base = g->Get_VBC(), valor = g->Get_VCOFINS();
    } else if (auto g = I->Get_COFINSNT(); !(cst = g->Get_CST()).empty()) {
    } else if (auto g = I->Get_COFINSOutr(); !(cst = g->Get_CST()).empty()) {
        aliq = g->Get_PCOFINS(), base = g->Get_VBC(), valor = g->Get_VCOFINS();
    } else if (auto g = I->Get_COFINSQtde(); !(cst = g->Get_CST()).empty()) {
        valor = g->Get_VCOFINS();
    }
    return cst;
}

}  // namespace

// Generates four overloads per NF-e layout, each forwarding to the shared template. Callers pick
// the layout through the pointer type alone. The second argument exists because the IPI interface
// is named IXMLTIpi in two layouts and IXMLIPI in v200.
#define VS_LEITORES_NFE(ns, Ipi)                                                                                           \
    std::string LeICMSNFe(const std::shared_ptr<ns::IXMLICMS>& I, TTextosImpostoItem& T) { return LeICMSNFeT(I, T); } \
    std::string LeIPINFe(const std::shared_ptr<ns::Ipi>& I, TTextosImpostoItem& T) { return LeIPINFeT(I, T); }  \
    std::string LePISNFe(const std::shared_ptr<ns::IXMLPIS>& I, TTextosImpostoItem& T) { return LePISNFeT(I, T); }   \
    std::string LeCOFINSNFe(const std::shared_ptr<ns::IXMLCOFINS>& I, TTextosImpostoItem& T) { return LeCOFINSNFeT(I, T); }
// The templates sit in an unnamed namespace, so these generated functions are the way in from
// other source files. Another layout with the same group names needs one more line here.
VS_LEITORES_NFE(procNFe_v400, IXMLTIpi)
VS_LEITORES_NFE(procNFe_v310, IXMLTIpi)
VS_LEITORES_NFE(procNFe_v200, IXMLIPI)
#undef VS_LEITORES_NFE
std::string LeICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& I, TTextosImpostoItem& T) { return LeICMSCTeT(I, T); }
// Both CT-e layouts share one template, so every getter called in it must exist in both
// interfaces.
std::string LeICMSCTe(const std::shared_ptr<procCTe_v104::IXMLTImp>& I, TTextosImpostoItem& T) { return LeICMSCTeT(I, T); }

}  // namespace vs::xml_import

using namespace vs::xml_import;

// The frame's readers all write to the shared member Imp, each one replacing the fields of its own
// tax. Before moving on to another item, the caller has to use or copy what it needs from there.
std::string TQuadroImportacaoXml::LeICMSItemNFe(const std::shared_ptr<procNFe_v400::IXMLICMS>& ICMS) {
    return LeICMSNFe(ICMS, Imp);
}
std::string TQuadroImportacaoXml::LeICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& ICMS) {
    // The qualification is required: inside the class the plain name finds this member, which
    // takes one argument, and hides the free function of the same name.
    return vs::xml_import::LeICMSCTe(ICMS, Imp);
}
// Leaves the ICMS, PIS and COFINS fields of Imp as they are, so the readers of one item can be
// called in any order.
std::string TQuadroImportacaoXml::LeIPIItemNFe(const std::shared_ptr<procNFe_v400::IXMLTIpi>& IPI) {
    return LeIPINFe(IPI, Imp);
}
std::string TQuadroImportacaoXml::LePISItemNFe(const std::shared_ptr<procNFe_v400::IXMLPIS>& PIS) {
    return LePISNFe(PIS, Imp);
}
std::string TQuadroImportacaoXml::LeCOFINSItemNFe(
    const std::shared_ptr<procNFe_v400::IXMLCOFINS>& COFINS) {
    return LeCOFINSNFe(COFINS, Imp);
}

// Builds the statement of a look-up kind and shows it in the word-search dialog. Values of the
// form enter the text only as numbers the program formatted (codes are read as numbers first);
// texts are compared in the program, never pasted.
std::string TQuadroImportacaoXml::PesquisaPadrao(int Tipo) {
    // Blank or typed text passes through a number and back, so the text joined to a statement is
    // always what FloatToStr produced.
    auto numero = [](const std::string& t) { return FloatToStr(NumeroDe(Variant(t))); };
    // Read once from the current grid row because kinds 5, 7, 8 and 10 all filter by the material
    // already matched to the item.
    const std::string material = numero(RxMemoryData->Active() ? RxMemoryData->FieldByName("ProdutoPara")->AsString() : "");
    std::string sql;
    // Passed on as CampoPadrao. The plain material list changes it to 3, as its description is the
    // third column; the other lists keep 2.
    int campo = 2;
    switch (Tipo) {
        case 0:
            // UNION ALL keeps both rows of a material that is on an order and also active: one
            // with the order's number, one with none. Sorting by column 2 puts the order rows
            // first because Oracle places nulls last in ascending order. Material 10 on order 7/15
            // thus appears at the top and again further down.
            if (ExistemOrdensListadas()) {
                // The listed orders' materials first, then every active one; the keys sit in key list 97.
                sql = "SELECT I.CODIGO_MATERIAL \"Código\", I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA \"Ordem Compra\", "
                      "NVL(M.NOME, M.DESCRICAO) \"Descrição\" FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.MATERIAL M "
                      "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND " +
                      CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA") +
                      " UNION ALL SELECT CODIGO_MATERIAL, NULL, NVL(NOME, DESCRICAO) FROM KODRU_MAT.MATERIAL "
                      "WHERE NVL(SITUACAO, 'D') = 'D' ORDER BY 2, 1";
            } else {
                // NVL(SITUACAO, 'D') counts a material without a situation as active.
                sql = "SELECT CODIGO_MATERIAL \"Código Material\", CODIGO_PRODUTO_IMPORTACAO \"Código Produto\", "
                      "NVL(NOME, DESCRICAO) \"Descrição\" FROM KODRU_MAT.MATERIAL WHERE NVL(SITUACAO, 'D') = 'D'";
                // Uses the current row of the occurrence reports added in the side box; 0 stands
                // for no report and leaves the list unfiltered.
                const double boletim = RxMemoryBO->Active() && !RxMemoryBO->IsEmpty()
                                           ? NumeroDe(RxMemoryBO->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->Value())
                                           : 0;
                // Both conditions must hold: the form asks for a report and one is present. The
                // list then shrinks to the materials behind the products in that report.
                if (solicita_boletim_ocorrencia == 1 && boletim > 0)
                    sql += " AND CODIGO_MATERIAL IN (SELECT P.CODIGO_MATERIAL FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B, "
                           "KODRU_VEN.PRODUTO P WHERE B.ID_BOLETIM_OCORRENCIA_DEV = " + FloatToStr(boletim) +
                           " AND P.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO)";
                // Added last, because the optional filter above must still fall within the WHERE
                // clause.
                sql += " ORDER BY CODIGO_MATERIAL";
                campo = 3;
            }
            break;
        case 1: {
            // A statement from the rule takes precedence; only when it comes back empty is the
            // general list of inbound operations built.
            sql = PesquisaCfopRegra();
            if (sql.empty()) {
                std::string ufFornecedor =
                    VarToStr(BuscaValor("KODRU_MAT.FORNECEDOR", "UF", "CGC", "", Variant(CNPJEmitente)));
                sql = "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
                      "WHERE OPERACAO = 'E'";
                // Unless the exception applies, the list is narrowed by comparing states: supplier
                // and recipient both in SP give 'DE', a supplier in MG with a recipient in SP
                // gives 'FE'. The statement already has a WHERE, so this part starts with AND.
                if (!PesquisaCfopExcecaoUf())
                    sql += ufFornecedor == UfDestinatario ? " AND TIPO_NATUREZA = 'DE'" : " AND TIPO_NATUREZA = 'FE'";
            }
            break;
        }
        case 2:
            sql = "SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\" FROM KODRU_FIS.SITUACAO_TRIBUTARIA "
                  "ORDER BY CODIGO_SITUACAO_TRIBUTARIA";
            break;
        case 3:
            sql = "SELECT CODIGO_SITUACAO_IPI \"Código\", DESCRICAO \"Descrição\" FROM KODRU_FIS.SITUACAO_TRIBUTARIA_IPI "
                  "WHERE OPERACAO = 'E' ORDER BY CODIGO_SITUACAO_IPI";
            break;
        case 4:
            sql = "SELECT CODIGO_SITUACAO_PIS_COFINS \"Código\", DESCRICAO \"Descrição\" FROM "
                  "KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E' ORDER BY CODIGO_SITUACAO_PIS_COFINS";
            break;
        case 5:
            // Offers the company's warehouses that have a stock record for the material. The
            // subquery looks at no quantity, so a record with a zero balance is enough.
            sql = "SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" FROM KODRU_MAT.ALMOXARIFADO A "
                  "WHERE A.CODIGO_EMPRESA = " + FloatToStr(CodigoEmpresa) +
                  " AND EXISTS (SELECT 1 FROM KODRU_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO "
                  "AND E.CODIGO_MATERIAL = " + material + ") ORDER BY A.CODIGO_ALMOXARIFADO";
            break;
        case 6:
            sql = "SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KODRU_MAT.FORNECEDOR "
                  "ORDER BY CODIGO_FORNECEDOR";
            break;
        case 7:
            // Only units with a conversion registered for this material are offered; a unit
            // without one does not appear, even if it exists in the unit table.
            sql = "SELECT U.CODIGO_UNIDADE_MEDIDA \"Código\", U.DESCRICAO \"Descrição\" FROM KODRU_MAT.UNIDADE_MEDIDA U "
                  "WHERE EXISTS (SELECT 1 FROM KODRU_MAT.CONVERSAO_UNIDADE C WHERE C.UNIDADE_MEDIDA_CONVERSAO = "
                  "U.CODIGO_UNIDADE_MEDIDA AND C.CODIGO_MATERIAL = " + material + ") ORDER BY U.CODIGO_UNIDADE_MEDIDA";
            break;
        case 8: {
            // Commitments the material's group allows: its own account, the accounts listed for its
            // family and group, or every one when the group allows all consumption accounts.
            const std::string base =
                " FROM KODRU_MAT.GRUPO G, KODRU_MAT.MATERIAL M, KODRU_GER.EMPENHO P, KODRU_GER.GRUPO_EMPENHO GE"
                " WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
                " AND P.CODIGO_GRUPO_EMPENHO = GE.CODIGO_GRUPO_EMPENHO AND GE.TIPO IN ('D', 'I') AND P.ATIVO = 1"
                " AND M.CODIGO_MATERIAL = " + material;
            // The three parts exclude one another through the group's account and its flag, where
            // a null flag counts as 0. A group with account 31 and flag 0 offers 31 only; with no
            // account it offers the listed ones; with flag 1 it offers every active commitment
            // that base lets through. The outer SELECT lets the united result be sorted as a
            // whole.
            sql = "SELECT \"Conta Contábil\", \"Descrição\" FROM (SELECT DISTINCT P.CODIGO_EMPENHO \"Conta Contábil\", P.DESCRICAO "
                  "\"Descrição\"" + base + " AND G.CODIGO_EMPENHO = P.CODIGO_EMPENHO AND NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0"
                  " UNION SELECT DISTINCT P.CODIGO_EMPENHO, P.DESCRICAO" + base +
                  " AND G.CODIGO_EMPENHO IS NULL AND NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND EXISTS (SELECT 1 FROM"
                  " KODRU_MAT.GRUPO_OBJETO_EMPENHO GOE WHERE GOE.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND GOE.CODIGO_GRUPO ="
                  " M.CODIGO_GRUPO AND GOE.CODIGO_EMPENHO = P.CODIGO_EMPENHO)"
                  " UNION SELECT DISTINCT P.CODIGO_EMPENHO, P.DESCRICAO" + base + " AND G.PERMITE_TODAS_CONTAS_CONSUMO = 1)"
                  " ORDER BY 1";
            break;
        }
        case 9: {
            // USER is the user of the database session, so the list depends on the login: only
            // active cost objects linked to the employee with that user name appear, whatever the
            // letter case.
            sql = "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\" FROM KODRU_GER.OBJETO_CUSTO O, "
                  "KODRU_GER.OBJETO_CUSTO_FUNCIONARIO C, KODRU_RH.FUNCIONARIO F WHERE O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO "
                  "AND F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND UPPER(F.USERNAME) = UPPER(USER) AND O.ATIVO = 1";
            // An account of several cost objects offers only its own.
            const double conta = RxMDistribuicaoCusto->Active() ? NumeroDe(RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->Value()) : 0;
            // Created without an owner, so the smart pointer alone frees it, also when Open
            // throws.
            auto q = std::unique_ptr<TQuery, TComponentFree>(Create<TQuery>(nullptr));
            q->DatabaseName = "Data_Base";
            // Finds the account in the company itself or in the company of which it is a branch,
            // and counts the cost objects tied to it.
            q->SQL.SetText("SELECT C.CODIGO_CONTA_CONTABIL, (SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO "
                           "WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) OBJETOS FROM KODRU_FIS.CONTA_CONTABIL C "
                           "WHERE C.CONTA = :CONTA AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
                           "FROM KODRU_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))");
            q->ParamByName("CONTA")->SetAsFloat(conta);
            q->ParamByName("EMPRESA")->SetAsFloat(CodigoEmpresa);
            q->Open();
            // With no linked object, or just one, the user's full list stays. With three, for
            // example, only those three remain, and of them only the ones the user may use.
            if (!q->IsEmpty() && q->FieldByName("OBJETOS")->AsFloat() > 1)
                sql += " AND EXISTS (SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_OBJETO_CUSTO = "
                       "O.CODIGO_OBJETO_CUSTO AND CO.CODIGO_CONTA_CONTABIL = " + FloatToStr(q->Fields[0]->AsFloat()) + ")";
            sql += " ORDER BY O.CODIGO_OBJETO_CUSTO";
            break;
        }
        case 10:
            // Lists issued outbound invoices of a storage remittance category that contain the
            // material. Customer and supplier codes are separate numberings, so the two are
            // matched through the entity they share.
            sql = "SELECT DISTINCT S.NOTA_SAIDA \"Nota Saída\", S.DATA_SAIDA \"Data Saída\" FROM KODRU_MAT.NOTA_SAIDA S, "
                  "KODRU_VEN.CATEGORIA_PEDIDO P, KODRU_FIN.CLIENTE C, KODRU_MAT.FORNECEDOR F WHERE S.SITUACAO = 'I' "
                  "AND P.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO AND NVL(P.REMESSA_ARMAZENAGEM, 0) = 1 "
                  "AND C.CODIGO_CLIENTE = S.CODIGO_CLIENTE AND C.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = " +
                  FloatToStr(codigo_fornecedor) +
                  " AND EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I, KODRU_VEN.PRODUTO R WHERE "
                  "I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA AND R.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND "
                  "R.CODIGO_MATERIAL = " + material + ") ORDER BY S.DATA_SAIDA";
            break;
        default:
            // An unknown kind opens no dialog and gives the same empty text as a search that was
            // closed without a choice.
            return {};
    }
    return AbrePesquisaCodigo(sql, campo, nullptr);
}

// Returns the chosen code as text. An empty text covers both a missing search form and a dialog
// left without a choice, so callers cannot tell the two apart.
std::string TQuadroImportacaoXml::AbrePesquisaCodigo(const std::string& SQL, int CampoPadrao, TParams*) {
    if (!F_PesquisaGlobal5) return {};
    Variant v = F_PesquisaGlobal5->Open(SQL, 1, CampoPadrao, 3, pgWordSearch, "");
    return VarIsNullOrEmpty(v) ? std::string() : VarToStr(v);
}
