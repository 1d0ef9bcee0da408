// The generation-3 import form on an ERP database: a supplier's indented NF-e 4.00 loaded
// (header, every installment, the advance taken once, the total as written), its items mapped
// by the entry category (learned products, CFOP, situations, PIS/COFINS defaults, ST kept
// apart), a mapping that stops half-way leaving no rows; and the source dialog against the
// manager service's fake (key check, the request, the received bytes, older layouts refused).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "erpdb/demo/DemoData.h"
#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXml.h"
#include "src/xml_import/U_Dados_XML_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/DocumentoAssinado.h"
#include "tests/support/fakes/ManagerApiFake.h"
#include "tests/support/fakes/SefazFake.h"

using namespace vs::ui;
using vs::test::Row;

namespace {

// Its digits repeat what NFe() writes into the document: the issuer's CNPJ 07361529000180, model
// 55, series 1 and number 48213 can be read inside it. Its last digit, 6, is the check digit, so a
// change to any of these values means a new key with a new check digit.
const std::string kChave = "35240307361529000180550010000482131309172646";

// The parts of an item that vary between tests. The tax members hold ready XML that NFe() pastes
// in unchanged, so an empty string leaves that tax out of the item, as kItem2 does with its IPI.
struct TItemTeste {
    std::string cProd, cfop, icms, ipi, pis, cofins, vProd;
    // The unit of material 7 in SetUp, so an item keeps the material's own unit unless a test sets
    // another.
    std::string uCom = "KG";
};

// A supplier document as suppliers send it: indented, "|" inside a text, seven installments.
std::string NFe(const std::vector<TItemTeste>& itens, const std::string& vNF, int parcelas, const std::string& versao = "4.00") {
    // The layout version goes on both nfeProc and infNFe, so a test that asks for "3.10" gets a
    // document that agrees with itself.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
                    versao + "\">\n  <NFe>\n    <infNFe Id=\"NFe" + kChave + "\" versao=\"" + versao +
                    "\">\n      <ide>\n        <mod>55</mod>\n        <serie>1</serie>\n        <nNF>48213</nNF>\n"
                    "        <dhEmi>2024-03-14T09:41:22-03:00</dhEmi>\n      </ide>\n"
                    "      <emit>\n        <CNPJ>07361529000180</CNPJ>\n        <xNome>Frigo Sao Jorge</xNome>\n      </emit>\n"
                    "      <dest>\n        <CNPJ>12345678000199</CNPJ>\n      </dest>\n";
    // Items are numbered from 1 in the order given, so the position in the vector is the id_item
    // that tests look for afterwards.
    int n = 1;
    for (const TItemTeste& i : itens) {
        // Only the ICMS group gets its wrapper here; the IPI, PIS and COFINS texts must bring
        // their own outer tags. The quantity is fixed at 100 and the unit price at 10.00, which is
        // where the 1000.00 of the sample items and the converted quantities of the unit tests
        // come from.
        x += "      <det nItem=\"" + std::to_string(n++) + "\">\n        <prod>\n          <cProd>" + i.cProd +
             "</cProd>\n          <xProd>Carne | dianteiro " + i.cProd + "</xProd>\n          <CFOP>" + i.cfop +
             "</CFOP>\n          <uCom>" + i.uCom + "</uCom>\n          <qCom>100.0000</qCom>\n          <vUnCom>10.00</vUnCom>\n"
             "          <vProd>" +
             i.vProd + "</vProd>\n        </prod>\n        <imposto>\n          <ICMS>\n" + i.icms +
             "\n          </ICMS>\n" + i.ipi + "\n" + i.pis + "\n" + i.cofins + "\n        </imposto>\n      </det>\n";
    }
    // Only vNF follows the caller. vProd, vST and vIPI stay at 2000.00, 13.20 and 50.00 whatever
    // the items are, so they fit kItem1 with kItem2 and no test should derive expectations from
    // them for other item lists.
    x += "      <total>\n        <ICMSTot>\n          <vProd>2000.00</vProd>\n          <vST>13.20</vST>\n"
         "          <vIPI>50.00</vIPI>\n          <vNF>" +
         vNF + "</vNF>\n        </ICMSTot>\n      </total>\n";
    // With zero installments the whole cobr group is left out, as in a document without billing
    // data.
    if (parcelas > 0) {
        x += "      <cobr>\n        <fat>\n          <nFat>48213</nFat>\n        </fat>\n";
        // The remainders keep every due date a real one for any count: the month runs from 03 to
        // 08 and the day from 10 to 18. Installment 1 falls on 2024-04-11 and installment 6 on
        // 2024-03-16, so the due dates are not in ascending order.
        for (int p = 1; p <= parcelas; ++p)
            x += "        <dup>\n          <nDup>00" + std::to_string(p) + "</nDup>\n          <dVenc>2024-0" +
                 std::to_string(3 + p % 6) + "-1" + std::to_string(p % 9) + "</dVenc>\n          <vDup>100.00</vDup>\n"
                 "        </dup>\n";
        x += "      </cobr>\n";
    }
    x += "    </infNFe>\n  </NFe>\n</nfeProc>\n";
    return x;
}

// An item for which SetUp holds a mapping of product, CFOP, ICMS, IPI and COFINS. Origin 0
// followed by CST 10 gives the situation 010. PIS has CST 01 and COFINS has 02 on purpose: only 02
// is in the mapping table, which shows which of the two codes the look-up uses.
const TItemTeste kItem1{"A1",
                        "6102",
                        "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>12.00</pICMS>"
                        "<vICMS>120.00</vICMS><modBCST>4</modBCST><vBCST>1400.00</vBCST><pICMSST>18.00</pICMSST>"
                        "<vICMSST>13.20</vICMSST></ICMS10>",
                        "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>1000.00</vBC><pIPI>5.00</pIPI><vIPI>50.00</vIPI>"
                        "</IPITrib></IPI>",
                        "<PIS><PISAliq><CST>01</CST><vBC>1000.00</vBC><pPIS>1.65</pPIS><vPIS>16.50</vPIS></PISAliq></PIS>",
                        "<COFINS><COFINSAliq><CST>02</CST><vBC>1000.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>76.00</vCOFINS>"
                        "</COFINSAliq></COFINS>",
                        "1000.00"};
// The counterpart with gaps: product B2 is not learned, situation 060 has no mapping, there is no
// IPI, and code 06 maps to nothing. Its ST was retained earlier in the chain, so it comes in the
// vBCSTRet and vICMSSTRet tags instead of the charged ones.
const TItemTeste kItem2{"B2",
                        "6102",
                        "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>1200.00</vBCSTRet><pST>18.0000</pST>"
                        "<vICMSSTRet>36.00</vICMSSTRet></ICMS60>",
                        "",
                        "<PIS><PISNT><CST>06</CST></PISNT></PIS>",
                        "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>",
                        "1000.00"};

class Importacao : public UiTest {
protected:
    // Declaration order matters here: members are destroyed in reverse, so the session goes before
    // the database it was opened from.
    vs::test::ErpDb erp;
    // Owned here and only lent to db through SetHandle, so it has to outlive db.
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;

    // The user picks entry category 10, the one the mapping tables speak of.
    static void EscolheCategoria10(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        // The editor's text and the form's own category value are set separately, the first as the
        // string "10" and the second as the number 10, so that both agree when the mapping starts.
        f.edt_CategoriaEntrada->SetEditValue(Variant("10"));
        f.SetSeqCategoriaEntrada(Variant(10));
    }
    // The mapped row of the document's item `item` made current; false when there is none.
    static bool VaiAoItem(TDataSet* d, int item) {
        // The search restarts at the first row and stops on the match, so the caller can read the
        // fields of the current row right after a true result. With a repeated number the first
        // row would win.
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName("id_item")->AsInteger() == item) return true;
        return false;
    }
    // The document read and its items mapped under category 10.
    static void MapeiaNaCategoria10(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
        // The order is that of the screen: the header is loaded first, because the supplier it
        // finds decides which learned products apply, then the category is chosen, and only then
        // are the items mapped.
        f.CarregaDadosNotaFiscal();
        EscolheCategoria10(f);
        f.buscaDeParaCategoria();
    }

    // Builds the smallest catalogue in which kItem1 maps fully and kItem2 only by its CFOP. A row
    // added here is seen by every test of both fixtures, so a new mapping can fill a column that
    // some test expects to be empty.
    void SetUp() override {
        UiTest::SetUp();
        // The company's CNPJ is stored with punctuation while the document carries bare digits,
        // 12345678000199, so whatever matches the two has to compare digits only. The company is
        // in GO and the supplier in SP, which makes the purchase an interstate one: 6102 out, 2102
        // in.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}, {"CGC", "12.345.678/0001-99"},
                                         {"UF", "GO"}});
        // The accented name differs from the document's "Frigo Sao Jorge", so the caption test can
        // tell the registered name from the one in the XML.
        erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 500}, {"NOME", "Frigo São Jorge"}, {"CPF_CNPJ", "07361529000180"},
                                          {"UF", "SP"}});
        // Supplier 10 is found by the issuer's CNPJ and points to entity 500, the same entity a
        // customer record uses in the remittance test.
        erp.Insert("KODRU_MAT.FORNECEDOR",
                   {{"CODIGO_FORNECEDOR", 10}, {"ID_ENTIDADE", 500}, {"RAZAO_SOCIAL", "Frigo São Jorge"}, {"CGC", "07361529000180"}});
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 10}, {"DESCRICAO", "Compra"}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        // Situation "D" marks a material that can be taken; a later test uses "B" for a blocked
        // one. Unit KG and warehouse 3 are the values the mapped row is expected to copy.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Dianteiro bovino"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"ID_CLASSIFICACAO_FISCAL", 77}, {"SITUACAO", "D"}});
        // The learned link: supplier 10 calls material 7 "A1". No such row exists for "B2", so
        // that item stays without a product.
        erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR",
                   {{"SEQUENCIAL_MATERIAL_FORNECEDOR", 1}, {"CODIGO_MATERIAL", 7}, {"CODIGO_FORNECEDOR", 10},
                    {"CODIGO_MATERIAL_FORNECEDOR", "A1"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO",
                   {{"CODIGO_NATUREZA_OPERACAO", 2102}, {"NOME", "Compra de outro estado"}, {"OPERACAO", "E"}, {"TIPO_NATUREZA", "FE"}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "010"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "000"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
        // The only CFOP mapping of category 10. An item with 5102 therefore ends with an empty
        // CfopPara, which the test of mixed items relies on.
        erp.Insert("KODRU_MAT.DEPARA_NATUREZA_OPERACAO", {{"ID_DEPARA_NATUREZA_OPERACAO", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                          {"CODIGO_NATUREZA_OPERACAO_DE", "6102"},
                                                          {"CODIGO_NATUREZA_OPERACAO_PARA", "2102"}});
        // Both sides are 010, so a filled IcmsPara shows that a mapping was found and an empty one
        // that it was not; the code itself does not change.
        erp.Insert("KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA", {{"ID_DEPARA_ST", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                            {"CODIGO_ST_DE", "010"}, {"CODIGO_ST_PARA", "010"}});
        // The key has three digits, "050", while the document brings CST "50". The look-up must
        // bridge the two forms: the row shows "50" in IpiDe and still gets "000" in IpiPara.
        erp.Insert("KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI", {{"ID_DEPARA_ST_IPI", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                                {"CODIGO_SITUACAO_IPI_DE", "050"},
                                                                {"CODIGO_SITUACAO_IPI_PARA", "000"}});
        // The COFINS situation maps; the PIS one of the same item does not.
        erp.Insert("KODRU_MAT.DEPARA_ST_PIS_COFINS", {{"ID_DEPARA_ST_PIS_COFINS", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 10},
                                                      {"CODIGO_ST_PIS_COFINS_DE", "02"}, {"CODIGO_ST_PIS_COFINS_PARA", "50"}});
        // The default rates of situation 50. On a net value of 1000.00 they give 16.50 of PIS and
        // 76.00 of COFINS, the amounts checked by the mapping test.
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                   {{"CODIGO_SITUACAO_PIS_COFINS", "50"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 1},
                    {"ALIQ_PIS_NAO_CUMULATIVO", 1.65}, {"ALIQ_COFINS_NAO_CUMULATIVO", 7.6}});
        session = erp.ConnectPrepared(1);
        db.reset(new TDatabase(nullptr));
        // Queries find this connection by its name: the TQuery in the advance test sets the same
        // "Data_Base" as its DatabaseName.
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
    }
    void TearDown() override {
        // The database lets go of the session handle before the base fixture is torn down and
        // before the session member itself is destroyed.
        db.reset();
        UiTest::TearDown();
    }

    // Returns a form that has read the document but not yet loaded its header; the caller owns it
    // and wraps it in a unique_ptr. ExecutaWS can throw on a document it refuses, and then nothing
    // is returned although the form exists, so it has to be released through the unit's global
    // pointer.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* Form(const std::string& xml) {
        auto* f = Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(Application);
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "GO";
        f->nChaveAcesso = kChave;
        // The component is closed before its text is replaced, so that no earlier document stays
        // open under the new text.
        f->XMLDocument1->SetActive(false);
        f->XMLDocument1->SetXML(xml);
        // Reads the document into the form. The issuer's and recipient's CNPJ are known from here
        // on, before CarregaDadosNotaFiscal runs, and the item count and numbering are checked
        // here as well.
        f->ExecutaWS("NFE");
        f->nEspecie = "NFE";
        return f;
    }
    // Leaves the dataset at its end, so a caller that reads fields afterwards must call First()
    // again.
    static double Soma(TDataSet* d, const char* campo) {
        double s = 0;
        for (d->First(); !d->Eof(); d->Next()) s += d->FieldByName(campo)->AsFloat();
        return s;
    }
};

TEST_F(Importacao, LoadsTheHeaderAndEveryInstallmentOfAnIndentedDocument) {
    // The total "1500.5" has a single decimal on purpose and does not match the items: the test
    // wants the value as written, not one recomputed or parsed with the wrong decimal separator.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1, kItem2}, "1500.5", 7)));
    // Checked before CarregaDadosNotaFiscal is called, which pins that ExecutaWS alone fills the
    // two CNPJs.
    EXPECT_EQ(f->CNPJEmitente, "07361529000180");
    EXPECT_EQ(f->CNPJDestinatario, "12345678000199");
    f->CarregaDadosNotaFiscal();
    // The loaded type is spelled "NFe", unlike the "NFE" passed to ExecutaWS and kept in nEspecie,
    // so comparisons between them need care with case.
    EXPECT_EQ(vTipoDocumentoXML, "NFe");
    EXPECT_EQ(f->NumeroNota, "48213");
    // The time and the -03:00 offset of dhEmi are dropped and the date is turned into
    // day/month/year text: 2024-03-14T09:41:22-03:00 becomes 14/03/2024.
    EXPECT_EQ(f->DataEmissao, "14/03/2024");
    // Supplier 10 comes from the FORNECEDOR row with the issuer's CNPJ, and its state SP from the
    // database too, since the document built by NFe() holds no address.
    EXPECT_EQ(f->codFornec, 10);
    EXPECT_EQ(f->UF, "SP");
    EXPECT_EQ(f->UfDestinatario, "GO");
    EXPECT_EQ(f->L_Remetente->Caption(), "Frigo São Jorge");
    // "1500.5" is 1500.50, not 150.05.
    EXPECT_DOUBLE_EQ(f->nValotTotalNF, 1500.5);
    // Seven installments, none lost to the whitespace between them.
    EXPECT_EQ(f->RxMTitulos->RecordCount(), 7);
    // Seven times 100.00. The sum catches an installment read twice or with a misplaced decimal,
    // which the count alone would miss.
    EXPECT_DOUBLE_EQ(Soma(f->RxMTitulos, "Valor"), 700);
    // Soma left the dataset at its end, so it has to go back to the first row before the number
    // 001 is read.
    f->RxMTitulos->First();
    EXPECT_EQ(f->RxMTitulos->FieldByName("NumeroDuplicata")->AsString(), "001");
    EXPECT_EQ(f->RxMTitulos->FieldByName("Fornecedor")->AsFloat(), 10);
    EXPECT_TRUE(f->Confere);
    // The received bytes stay as they came, "|" included.
    EXPECT_NE(f->XMLDocument1->XML().find("Carne | dianteiro A1"), std::string::npos);
}

// nItem runs from 1 to 990, each number once: the 990th item is taken, a 991st or a number given
// twice refuses the document by name; the same product in two items is two items.
TEST_F(Importacao, AnNFeIsLoadedOnlyWithTheItemsItsLayoutAdmits) {
    // All 990 items carry the same product code, so the accepted case also shows that a repeated
    // product is not taken for a repeated item number.
    std::vector<TItemTeste> itens(990, kItem1);
    {
        // The inner block releases this form before the refusals below, which reach their own form
        // through the unit's global pointer.
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe(itens, "1500.5", 1)));
        EXPECT_EQ(f->CNPJEmitente, "07361529000180");
    }
    // The third item is renumbered to 1, which gives the numbers 1, 2, 1: the count stays within
    // the limit and only the repetition can be the reason for the refusal.
    std::string repetido = NFe({kItem1, kItem2, kItem1}, "1500.5", 1);
    const std::string terceiro = "<det nItem=\"3\"";
    repetido.replace(repetido.find(terceiro), terceiro.size(), "<det nItem=\"1\"");
    // Added only after the 990-item document was built, so the same vector now gives the 991 items
    // of the first refusal.
    itens.push_back(kItem2);
    struct Caso {
        std::string xml, recusa;
    } casos[] = {
        {NFe(itens, "1500.5", 1), "A NF-e tem 991 itens: o leiaute da NF-e admite no máximo 990 itens por documento."},
        {repetido, "A NF-e repete o item de número 1 (nItem): o leiaute da NF-e não admite dois itens com o mesmo número."},
    };
    for (const Caso& c : casos) {
        // The exact texts are compared, so the count and the repeated number in them are part of
        // what is checked. Reaching the line after Form means that the document was accepted.
        try {
            Form(c.xml);
            ADD_FAILURE() << "loaded: " << c.recusa;
        } catch (Exception& e) {
            EXPECT_EQ(e.Message, c.recusa);
        }
        // The refused document's form is the caller's to release.
        if (F_Nota_Entrada_DE_PARA_Produtos_V3_Novo) F_Nota_Entrada_DE_PARA_Produtos_V3_Novo->Free();
    }
    // Items 1 and 3 are both A1 under different numbers and must give two rows; merging rows by
    // product code would leave two instead of three.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1, kItem2, kItem1}, "1500.5", 1)));
    MapeiaNaCategoria10(*f);
    EXPECT_EQ(f->RxMemoryData->RecordCount(), 3);
}

TEST_F(Importacao, AnAdvanceIsTakenOnceOverTheInstallments) {
    // An open advance of the same company and supplier, with origin "A" and approval "A". Its 150
    // is more than one installment of 100 and less than two, so it must cover one whole and part
    // of the next.
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 900}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                          {"ORIGEM", "A"}, {"NUMERO_TITULO", "ADT1"}, {"VALOR", 150},
                                          {"DATA_VENCIMENTO", EncodeDate(2024, 3, 1)}, {"SITUACAO_APROVACAO", "A"}});
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "700.00", 7)));
    // Registered before the load, because the question comes up while CarregaDadosNotaFiscal is
    // running. The answer Yes is what brings the advance into the installments.
    ui.ExpectMessage("Foi localizado um título de adiantamento lançado para esse fornecedor. Deseja adicionar esse título na "
                     "Nota Entrada?")
        .Answer(mrYes);
    f->CarregaDadosNotaFiscal();
    double adiantamento = 0, parcelas = 0;
    int linhas = 0;
    // Splits the rows by the Adiantamento flag, so the advance's own row and the reduced
    // installments are summed apart; one overall sum could not tell whether the advance was
    // deducted.
    for (f->RxMTitulos->First(); !f->RxMTitulos->Eof(); f->RxMTitulos->Next()) {
        ++linhas;
        double v = f->RxMTitulos->FieldByName("Valor")->AsFloat();
        (f->RxMTitulos->FieldByName("Adiantamento")->AsInteger() == 1 ? adiantamento : parcelas) += v;
    }
    // The advance row keeps its full 150. The installments are 0 for the first, 50 for the second
    // and 5 x 100 for the rest, 550 in all.
    EXPECT_DOUBLE_EQ(adiantamento, 150);
    // 700 of installments less the advance once: the first one is covered, the second halved.
    EXPECT_DOUBLE_EQ(parcelas, 550);
    // One row for the advance and six for the installments: the first installment is fully covered
    // and its row disappears instead of staying at zero.
    EXPECT_EQ(linhas, 1 + 6);
    // Taking the advance must not change what is owed in total: 150 + 550 is still the 700 of the
    // document.
    EXPECT_DOUBLE_EQ(adiantamento + parcelas, 700);
    // The advance is kept out of the next look-up (key list 1 of the session).
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    // Title 900 must be in the list exactly once: zero would let the next look-up offer it again,
    // and two would mean that it was registered twice.
    q.SQL.SetText("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = 900");
    q.Open();
    EXPECT_EQ(q.Fields[0]->AsInteger(), 1);
}

// An advance's open amount leaves out what was compensated with it and what the supplier
// refunded; the list also gives its order, its origin and the refund still open.
TEST_F(Importacao, AnAdvanceIsOpenForWhatNeitherCompensationNorRefundTook) {
    // The advance record behind title 900. Its order year and number are the source of the
    // "2024/15" expected in the OC column.
    erp.Insert("KODRU_FIN.ADIANTAMENTO_FORNECEDOR", {{"ID_ADIANTAMENTO_FORNECEDOR", 5}, {"CODIGO_EMPRESA", 1},
                                                     {"CODIGO_FORNECEDOR", 10}, {"VALOR", 300},
                                                     {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 15}});
    // The payable title points to advance 5, and through that link the refund below reaches it.
    // Both carry the same 300.
    erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 900}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                          {"ORIGEM", "A"}, {"NUMERO_TITULO", "ADT1"}, {"VALOR", 300},
                                          {"ID_ADIANTAMENTO_FORNECEDOR", 5},
                                          {"DATA_VENCIMENTO", EncodeDate(2024, 3, 1)}, {"SITUACAO_APROVACAO", "A"}});
    // Title 900 paid 30 of another title, 901. Only the side of the advance matters here, so 901
    // itself is not inserted.
    erp.Insert("KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO", {{"ID_PAGAMENTO_TIT_COM_ADIANTAMENTO", 1},
                                                            {"SEQUENCIAL_TITULO_PAGAR", 901},
                                                            {"SEQUENCIAL_TITULO_ADIANTAMENTO", 900}, {"VALOR_PAGO", 30}});
    // the refund: a receivable of 60 of which 40 was received
    erp.Insert("KODRU_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 70}, {"VALOR", 60}});
    erp.Insert("KODRU_FIN.RECEBIMENTO_FATURA",
               {{"ID_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_RECEBER", 70}, {"VALOR_LIQUIDO", 40}});
    // Ties receivable 70 to advance 5. Without this row the 40 received would not count against
    // the advance and its open amount would be 270.
    erp.Insert("KODRU_FIN.ADIANTAMENTO_RESARCIMENTO", {{"ID_ADIANTAMENTO_FORNECEDOR", 5}, {"SEQUENCIAL_TITULO_RECEBER", 70}});
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "700.00", 7)));
    ui.ExpectMessage("Foi localizado um título de adiantamento lançado para esse fornecedor.").Containing().Answer(mrYes);
    f->CarregaDadosNotaFiscal();
    TDataSet* q = f->Q_Titulo_Adiantamento;
    // Exactly one row: the joins to the compensation and the refund must not multiply the title,
    // and the checks below read that single row.
    ASSERT_EQ(q->RecordCount(), 1);
    q->First();
    // 300 less 30 compensated less 40 received back is 230. The refund counts by what was
    // received, not by the 60 of its receivable.
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR_ABERTO")->AsFloat(), 300 - 30 - 40);
    // The rest of the refund, 60 - 40, is shown in a column of its own and is not taken from the
    // 230.
    EXPECT_DOUBLE_EQ(q->FieldByName("RESSARCIMENTO_ABERTO")->AsFloat(), 20);
    EXPECT_EQ(q->FieldByName("OC")->AsString(), "2024/15");
    EXPECT_EQ(q->FieldByName("DESCRICAO_ORIGEM")->AsString(), "Adiantamento");
    for (const char* c : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"})
        EXPECT_EQ(q->FieldByName(c)->DisplayFormat, ",0.00") << c;
    // Without this flag the loop would pass silently if no advance row existed, since the amount
    // is checked only inside the condition.
    bool tomado = false;
    for (f->RxMTitulos->First(); !f->RxMTitulos->Eof(); f->RxMTitulos->Next())
        if (f->RxMTitulos->FieldByName("Adiantamento")->AsInteger() == 1) {
            tomado = true;
            // The row takes the open 230 and not the title's original 300; otherwise money already
            // used or returned would be deducted again.
            EXPECT_DOUBLE_EQ(f->RxMTitulos->FieldByName("Valor")->AsFloat(), 230);
        }
    EXPECT_TRUE(tomado);
}

TEST_F(Importacao, MapsItemsByTheCategory) {
    // The total fits the two items: 2000.00 of products plus 13.20 of ST plus 50.00 of IPI is
    // 2063.20.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1, kItem2}, "2063.20", 1)));
    f->CarregaDadosNotaFiscal();
    EscolheCategoria10(*f);
    // Read before the mapping, so that the rows it shows afterwards are read again.
    ASSERT_EQ(f->cxGrid1DBBandedTableView1->ViewData()->RowCount(), 0);
    f->buscaDeParaCategoria();
    // The category is remembered only after the mapping has succeeded; the test of the failed
    // mapping finds 0 here.
    EXPECT_EQ(f->old_Categoria, 10);
    // Complete means that the mapping went through all items, not that each found its target: item
    // B2 is still without a product at this point.
    EXPECT_TRUE(f->MapeamentoCompleto);
    EXPECT_EQ(f->QuantidadeItensDocumento, 2);
    TDataSet* d = f->RxMemoryData;
    ASSERT_EQ(d->RecordCount(), 2);
    // Moves the dataset to the row of a supplier code. S and N read whatever row is current, so
    // each group of checks below has to start with a call to it.
    auto linha = [&](const char* cProd) {
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName("ProdutoDe")->AsString() == cProd) return;
        FAIL() << cProd;
    };
    auto S = [&](const char* c) { return d->FieldByName(c)->AsString(); };
    auto N = [&](const char* c) { return d->FieldByName(c)->AsFloat(); };
    linha("A1");
    // Material 7 comes from the learned code A1. The name, unit and warehouse checked next are the
    // material's own and not the "Carne | dianteiro" text of the document.
    EXPECT_EQ(S("ProdutoPara"), "7");
    EXPECT_EQ(S("DescricaoProdutoPara"), "Dianteiro bovino");
    EXPECT_EQ(S("UnidadeMaterial"), "KG");
    EXPECT_EQ(N("CodigoAlmoxarifado"), 3);
    EXPECT_EQ(S("CfopDe"), "6102");
    EXPECT_EQ(S("CfopPara"), "2102");
    EXPECT_EQ(S("IcmsDe"), "010");
    EXPECT_EQ(S("IcmsPara"), "010");
    EXPECT_EQ(S("IpiDe"), "50");
    EXPECT_EQ(S("IpiPara"), "000");
    // The column shows the COFINS situation the mapping was read for.
    EXPECT_EQ(S("CofinsDe"), "02");
    EXPECT_EQ(S("CofinsPara"), "50");
    // Default rates: the value is the rate on the net value (1.65 % of 1,000.00); the item's IPI
    // joins the PIS base afterwards, as it joins every PIS base the row has.
    EXPECT_DOUBLE_EQ(N("BaseCalculoPIS"), 1050);
    // The amount is worked out on 1000.00 and not on the 1050.00 shown as base, which would give
    // about 17.33. Adding the IPI to the base before applying the rate would break this.
    EXPECT_DOUBLE_EQ(N("ValorPIS"), 16.50);
    // The COFINS base stays at 1000: the IPI is added to the PIS base only.
    EXPECT_DOUBLE_EQ(N("BaseCalculoCofins"), 1000);
    EXPECT_DOUBLE_EQ(N("ValorCofins"), 76);
    EXPECT_DOUBLE_EQ(N("ValorIPI"), 50);
    // The product's 1000.00 plus its IPI of 50.00. The ST of 13.20 is not in it.
    EXPECT_DOUBLE_EQ(N("ProdutoValorLiquido"), 1050);
    // The ST the issuer charged stays in its own columns; nothing is counted as retained.
    EXPECT_DOUBLE_EQ(N("ValorIcmsST"), 13.20);
    EXPECT_DOUBLE_EQ(N("BaseCalculoIcmsST"), 1400);
    // Null and not zero: an item with charged ST must leave the retained columns untouched, so
    // that nobody reads them as a retention of nothing.
    EXPECT_TRUE(d->FieldByName("VALOR_ICMS_ST_RETIDO")->IsNull());
    EXPECT_TRUE(d->FieldByName("FORMATO_ICMS_ST_RETIDO")->IsNull());
    linha("B2");
    EXPECT_EQ(S("ProdutoPara"), "");
    // The mapping works column by column: the CFOP is found although the product is not, so an
    // unlearned item still gets what the category knows.
    EXPECT_EQ(S("CfopPara"), "2102");
    // Origin 0 and CST 60 joined. Category 10 has no row for 060, so the target stays empty and
    // the mapping goes on without an error.
    EXPECT_EQ(S("IcmsDe"), "060");
    EXPECT_EQ(S("IcmsPara"), "");
    EXPECT_EQ(S("CofinsPara"), "");
    // ST retained earlier in the chain goes to the retained columns only.
    EXPECT_DOUBLE_EQ(N("VALOR_ICMS_ST_RETIDO"), 36);
    // Taken from vBCSTRet; this base and the 36 above belong together and must not spill into the
    // columns of charged ST, which is checked below.
    EXPECT_DOUBLE_EQ(N("BASE_CALCULO_ICMS_ST_RETIDO"), 1200);
    EXPECT_DOUBLE_EQ(N("FORMATO_ICMS_ST_RETIDO"), 1);
    EXPECT_DOUBLE_EQ(N("ValorIcmsST"), 0);
    // The grid shows every mapped row with what the mapping wrote into it.
    TcxGridViewData* v = f->cxGrid1DBBandedTableView1->ViewData();
    ASSERT_EQ(v->RowCount(), 2);
    std::set<std::string> vistos;
    // The grid's order is not assumed: each row is recognised by its ProdutoDe and the set
    // collects which ones were seen.
    for (int i = 0; i < v->RowCount(); ++i) {
        auto texto = [&](const char* campo) {
            TcxGridColumn* c = f->cxGrid1DBBandedTableView1->GetColumnByFieldName(campo);
            // A missing column gives a readable text instead of a null access, so the failure
            // names the field. Values takes the column's Index, not its visible position.
            return c ? VarToStr(v->Rows(i)->Values(c->Index())) : std::string("(sem coluna ") + campo + ")";
        };
        const std::string de = texto("ProdutoDe");
        vistos.insert(de);
        EXPECT_EQ(texto("ProdutoPara"), de == "A1" ? "7" : "") << de;
        EXPECT_EQ(texto("CfopPara"), "2102") << de;
        EXPECT_EQ(texto("IcmsPara"), de == "A1" ? "010" : "") << de;
    }
    // Two rows with the same code would satisfy the row count and the checks in the loop;
    // comparing the set proves that both items are there.
    EXPECT_EQ(vistos, (std::set<std::string>{"A1", "B2"}));
}

// Each item takes what its own codes map to and its material's columns and conversion, however
// the items repeat or mix them: a code learned for two of the supplier's materials gives the
// lower one, a code another supplier taught gives none, a blocked material is not taken.
TEST_F(Importacao, EachItemTakesTheMappingsAndConversionsOfItsOwnCodes) {
    // Material 9 is inserted before 8, and below it is also learned first, so the choice of 8 for
    // the shared code C3 cannot come from insertion order.
    for (int m : {9, 8, 6})
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", m}, {"NOME", "Traseiro " + std::to_string(m)},
                                          {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"CODIGO_ALMOXARIFADO", 3},
                                          {"SITUACAO", m == 6 ? "B" : "D"},  // 6 is blocked
                                          {"APLICACAO_DIRETA", m == 8 ? 1 : 0}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 11}, {"RAZAO_SOCIAL", "Outro"}, {"CGC", "11111111000191"}});
    // Starts at 2 because SetUp already used number 1 for the link between A1 and material 7.
    int seq = 2;
    // C3 is learned for materials 9 and 8, D4 only by supplier 11, and E5 for the blocked material
    // 6. The document comes from supplier 10, so D4 and E5 must end without a product for
    // different reasons.
    for (auto [material, fornecedor, codigo] : {std::tuple{9, 10, "C3"}, {8, 10, "C3"}, {7, 11, "D4"}, {6, 10, "E5"}})
        erp.Insert("KODRU_MAT.MATERIAL_FORNECEDOR", {{"SEQUENCIAL_MATERIAL_FORNECEDOR", seq++}, {"CODIGO_MATERIAL", material},
                                                     {"CODIGO_FORNECEDOR", fornecedor}, {"CODIGO_MATERIAL_FORNECEDOR", codigo}});
    // The document's unit converts for material 7 only; material 8 converts another unit.
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "KG"}, {"FATOR_CONVERSAO", 2.5}});
    // The factor 12 belongs to CX, but the item comes in KG. Item 2 must end without a factor; a
    // look-up by material alone would wrongly give it 12.
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 8}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 12}});
    // Works on a copy of the base item, so the shared samples keep their own code and CFOP for the
    // other items.
    auto item = [](const TItemTeste& base, const char* cProd, const char* cfop) {
        TItemTeste i = base;
        i.cProd = cProd;
        i.cfop = cfop;
        return i;
    };
    // Item 3 repeats A1 with CFOP 5102 to prove that a result kept for a product does not bring
    // along the CFOP mapping of item 1. The unlearned B2 stands between items that do find
    // something, so values carried over from a neighbour would show.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(
        Form(NFe({kItem1, item(kItem2, "C3", "6102"), item(kItem1, "A1", "5102"), item(kItem1, "D4", "6102"), kItem2, item(kItem2, "E5", "6102")},
            "5000.00", 1)));
    MapeiaNaCategoria10(*f);
    TDataSet* d = f->RxMemoryData;
    ASSERT_EQ(d->RecordCount(), 6);
    // Expectations are text because AsString gives an empty string for a null field, so "" stands
    // for a column left unfilled. Decimals use the comma of the Brazilian format, as in "2,5".
    struct TEsperado {
        int item;
        const char *produto, *cfopPara, *icmsPara, *ipiPara, *cofinsPara, *fator, *convertida, *descricao, *almoxarifado, *direta;
    };
    // Items 1 and 3 convert 100 KG by 2.5 into 250. Item 3 lacks only the CFOP, as 5102 is not
    // mapped. Item 4 keeps its tax mappings without having a product. Item 6, whose material is
    // blocked, has no name or warehouse but shows "0" for direct application, where items 4 and 5
    // show nothing.
    for (const TEsperado& e :
         {TEsperado{1, "7", "2102", "010", "000", "50", "2,5", "250", "Dianteiro bovino", "3", "0"},
          {2, "8", "2102", "", "", "", "", "", "Traseiro 8", "3", "1"},
          {3, "7", "", "010", "000", "50", "2,5", "250", "Dianteiro bovino", "3", "0"},
          {4, "", "2102", "010", "000", "50", "", "", "", "", ""},
          {5, "", "2102", "", "", "", "", "", "", "", ""},
          {6, "", "2102", "", "", "", "", "", "", "", "0"}}) {
        // Stops the test when the item is missing, since the checks below would otherwise read a
        // row that belongs to no expected item.
        ASSERT_TRUE(VaiAoItem(d, e.item)) << e.item;
        SCOPED_TRACE(e.item);
        EXPECT_EQ(d->FieldByName("ProdutoPara")->AsString(), e.produto);
        EXPECT_EQ(d->FieldByName("CfopPara")->AsString(), e.cfopPara);
        EXPECT_EQ(d->FieldByName("IcmsPara")->AsString(), e.icmsPara);
        EXPECT_EQ(d->FieldByName("IpiPara")->AsString(), e.ipiPara);
        EXPECT_EQ(d->FieldByName("CofinsPara")->AsString(), e.cofinsPara);
        // 100 KG at the material's own factor; no factor where the material does not convert KG.
        EXPECT_EQ(d->FieldByName("FatorConversao")->AsString(), e.fator);
        EXPECT_EQ(d->FieldByName("QuantidadeConvertida")->AsString(), e.convertida);
        // The material's own name, warehouse and direct application; none for a blocked one.
        EXPECT_EQ(d->FieldByName("DescricaoProdutoPara")->AsString(), e.descricao);
        EXPECT_EQ(d->FieldByName("CodigoAlmoxarifado")->AsString(), e.almoxarifado);
        EXPECT_EQ(d->FieldByName("AplicacaoDireta")->AsString(), e.direta);
    }
}

// An item enters in the material's unit unless the catalogue has the supplier's unit as one the
// material converts; the factor is the supplier unit's own, whichever unit the item enters in.
TEST_F(Importacao, TheFactorOfTheSuppliersUnitWhetherOrNotTheItemEntersInIt) {
    // Makes PC a unit of the catalogue, next to the KG of SetUp. CX is left out on purpose: it has
    // a factor but is not a catalogue unit, and this difference decides the entry unit.
    erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "PC"}, {"DESCRICAO", "Peça"}});
    // CX converts without being a unit of the catalogue; PC is one; KG, the material's own, is 1.
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "CX"}, {"FATOR_CONVERSAO", 12}});
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "PC"}, {"FATOR_CONVERSAO", 0.5}});
    erp.Insert("KODRU_MAT.CONVERSAO_UNIDADE", {{"CODIGO_MATERIAL", 7}, {"UNIDADE_MEDIDA_CONVERSAO", "KG"}, {"FATOR_CONVERSAO", 1}});
    // Copies kItem1 and changes only the unit, so a difference between the rows can come from
    // nothing but the unit.
    auto unidade = [](const char* u) {
        TItemTeste i = kItem1;
        i.uCom = u;
        return i;
    };
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(
        Form(NFe({unidade("CX"), unidade("PC"), unidade("kg"), unidade("KG")}, "4000.00", 1)));
    MapeiaNaCategoria10(*f);
    TDataSet* d = f->RxMemoryData;
    ASSERT_EQ(d->RecordCount(), 4);
    struct TEsperado {
        int item;
        const char *entrada, *fator, *convertida;
    };
    // Item 1 comes in CX: 100 x 12 = 1200, entered in KG. Item 2 comes in PC, which the catalogue
    // has, so it enters as PC with 100 x 0.5 = 50. Items 3 and 4 show that "kg" and "KG" find the
    // same unit, with factor 1.
    for (const TEsperado& e : {TEsperado{1, "KG", "12", "1200"}, {2, "PC", "0,5", "50"}, {3, "KG", "1", "100"}, {4, "KG", "1", "100"}}) {
        ASSERT_TRUE(VaiAoItem(d, e.item)) << e.item;
        SCOPED_TRACE(e.item);
        EXPECT_EQ(d->FieldByName("UnidadeMaterial")->AsString(), e.entrada);
        EXPECT_EQ(d->FieldByName("FatorConversao")->AsString(), e.fator);
        // The purchased quantity stays the supplier's 100; the factor acts only on the converted
        // one.
        EXPECT_EQ(d->FieldByName("QuantidadeCompra")->AsString(), "100");
        EXPECT_EQ(d->FieldByName("QuantidadeConvertida")->AsString(), e.convertida);
    }
}

TEST_F(Importacao, AMappingThatStopsHalfWayLeavesNoRowsAndCanRunAgain) {
    // Turns the automatic entry taxes on from 1 January 2024. The mapping then needs an ICMS rule
    // for each product, and the test database has none, which is what stops it.
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 1, 1)}});
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1, kItem2}, "2063.20", 1)));
    f->CarregaDadosNotaFiscal();
    // The entry date must be set before the switch is evaluated: without a date the automatic
    // taxes stay off and the mapping would succeed.
    f->edt_Data->SetDate(EncodeDate(2024, 3, 15));
    f->HabilitaDesabilitaImpostoEntradaAutomatico();
    ASSERT_TRUE(f->vImpostoEntradaAutomatico);
    EscolheCategoria10(*f);
    try {
        f->buscaDeParaCategoria();
        FAIL() << "no ICMS rule exists";
    } catch (const Exception& e) {
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The rest of the message is left open, while the step, the material 7 and the
        // item's description are pinned.
        EXPECT_EQ(e.Message.rfind("Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rNão foi encontrado uma Regra "
                                  "de impostos de ICMS para entrada desse produto: \r Produto: 7 - Carne | dianteiro A1\r",
                                  0),
                  0u)
            << e.Message;
    }
    // Nothing of the failed run may remain, neither in the dataset nor in the grid below; rows
    // left behind would be joined by those of the next attempt.
    EXPECT_EQ(f->RxMemoryData->RecordCount(), 0);
    EXPECT_EQ(f->cxGrid1DBBandedTableView1->ViewData()->RowCount(), 0);
    // Back to 0 rather than 10, so that confirming category 10 again is not mistaken for an
    // unchanged category.
    EXPECT_EQ(f->old_Categoria, 0);
    EXPECT_FALSE(f->MapeamentoCompleto);
}

// The situation checks of the items read each code once per mapping: an IPI situation the
// category maps to that the catalogue lacks stops the mapping, and once the catalogue has it the
// next confirmation maps every item of the code.
TEST_F(Importacao, AnIpiSituationRefusedByOneMappingIsReadAgainByTheNext) {
    // Without a WHERE clause this changes the single IPI mapping that SetUp made. Its target is
    // now 051, which the situation table does not have yet.
    erp.Exec("UPDATE KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI SET CODIGO_SITUACAO_IPI_PARA = '051'");
    // The same item twice, so the second one uses the code already checked for the first. The
    // total is 2 x (1000.00 + 50.00 + 13.20) = 2126.40.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1, kItem1}, "2126.40", 1)));
    f->CarregaDadosNotaFiscal();
    EscolheCategoria10(*f);
    // Only one message is expected although two items have the bad code: the first refusal ends
    // the mapping.
    ui.ExpectMessage("IPI inválido.");
    // The user has already seen the message, so the mapping ends with EAbort, the exception that
    // closes an operation without another error box.
    EXPECT_THROW(f->buscaDeParaCategoria(), EAbort);
    EXPECT_EQ(f->RxMemoryData->RecordCount(), 0);
    EXPECT_FALSE(f->MapeamentoCompleto);
    // The catalogue is completed while the form stays open. The second mapping runs on the same
    // form without loading the document again, so a refusal remembered from the first run would
    // make it fail.
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "051"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
    f->buscaDeParaCategoria();
    EXPECT_TRUE(f->MapeamentoCompleto);
    TDataSet* d = f->RxMemoryData;
    ASSERT_EQ(d->RecordCount(), 2);
    // Both rows must have the code, the one that did the check and the one that reused its result.
    for (d->First(); !d->Eof(); d->Next()) EXPECT_EQ(d->FieldByName("IpiPara")->AsString(), "051");
}

TEST_F(Importacao, TheAutomaticSwitchComparesWholeDays) {
    erp.SetConfig({{"INICIO_IMPOSTO_ENTRADA_AUTO", EncodeDate(2024, 3, 1)}});
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "10.00", 0)));
    // Called with the date still empty: a missing date counts as before the start and must not
    // raise an error.
    f->HabilitaDesabilitaImpostoEntradaAutomatico();
    EXPECT_FALSE(f->vImpostoEntradaAutomatico);  // no entry date
    // One minute before the start day; 2024 is a leap year, so 29 February is the day before 1
    // March. Rounding the date instead of cutting off its time would already turn the switch on.
    f->edt_Data->SetDate(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 0, 0));
    f->HabilitaDesabilitaImpostoEntradaAutomatico();
    EXPECT_FALSE(f->vImpostoEntradaAutomatico);
    EXPECT_FALSE(f->btnVisualizaRegrasImpostos->Visible());
    // Late on the start day itself: the time is ignored and the first day counts as inside the
    // period.
    f->edt_Data->SetDate(EncodeDate(2024, 3, 1) + EncodeTime(23, 0, 0, 0));
    f->HabilitaDesabilitaImpostoEntradaAutomatico();
    EXPECT_TRUE(f->vImpostoEntradaAutomatico);
    EXPECT_TRUE(f->btnVisualizaRegrasImpostos->Visible());
    // With the automatic taxes the rules supply the target CFOP, so the column is closed for
    // typing while the button that shows the rules appears.
    EXPECT_FALSE(f->cxGrid1DBBandedTableView1CfopPara->Options.Editing);
}

TEST_F(Importacao, TheCfopDirectionRule) {
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "10.00", 0)));
    f->CarregaDadosNotaFiscal();
    f->Confere = false;  // the field checks stay out of the way of the rule itself
    // The message begins with this number; without it the expected text "48213 - O CFOP informado"
    // would not match.
    f->nNF = "48213";
    TDataSet* d = f->RxMemoryData;
    // The first digit decides: 5 pairs with 1, 6 with 2 and 7 with 3, for inside the state,
    // between states and abroad. A source such as 1102, which is not an outgoing code, or an empty
    // one sets no direction, so 2102 is accepted for both.
    struct Caso {
        const char *de, *para;
        bool aceito;
    } casos[] = {{"5102", "1102", true}, {"5102", "2102", false}, {"6102", "2102", true}, {"6102", "1102", false},
                 {"7101", "3101", true}, {"1102", "2102", true},  {"", "2102", true}};
    for (const Caso& c : casos) {
        // Each case gets a row of its own in edit state, because the rule reads CfopDe from the
        // current row and takes the target as its argument.
        d->Append();
        d->FieldByName("CfopDe")->SetAsString(c.de);
        d->FieldByName("CfopPara")->SetAsString(c.para);
        if (c.aceito) {
            EXPECT_NO_THROW(f->ValidaSentidoCFOP(c.para)) << c.de << ">" << c.para;
        } else {
            try {
                f->ValidaSentidoCFOP(c.para);
                ADD_FAILURE() << c.de << ">" << c.para;
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message.rfind(std::string("48213 - O CFOP informado ") + c.para + " está inválido para esta operação!", 0),
                          0u);
            }
        }
        // Drops the row without posting it, so the next case starts from a clean dataset whether
        // the rule accepted or refused.
        d->Cancel();
    }
}

// A returned item names the storage remittance it comes back from: the supplier's remittance
// invoice must carry the row's material.
TEST_F(Importacao, TheRemittanceMustHoldTheRowsMaterial) {
    // Customer 40 and supplier 10 share entity 500. The remittance was issued to the customer, and
    // through the entity it is recognised as belonging to this supplier.
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 40}, {"ID_ENTIDADE", 500}});
    // The flag marks the category as a storage remittance; both outgoing notes below use it, so
    // the category cannot be why one of them is refused.
    erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"REMESSA_ARMAZENAGEM", 1}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_MATERIAL", 7}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 80}, {"CODIGO_MATERIAL", 8}});
    // The sequence and the note number are shifted on purpose: note 900 has sequence 901, and note
    // 901 has sequence 902. Mixing up the two columns would find the note with material 7 when
    // "901" is typed.
    for (auto [seq, nota, produto] : {std::tuple{901, 900, 70}, {902, 901, 80}}) {
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"NOTA_SAIDA", nota}, {"SITUACAO", "I"},
                                            {"SEQUENCIAL_CATEGORIA_PEDIDO", 3}, {"CODIGO_CLIENTE", 40}});
        erp.Insert("KODRU_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", seq}, {"SEQUENCIAL_NOTA_SAIDA", seq},
                                                    {"SEQUENCIAL_PRODUTO", produto}});
    }
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "10.00", 0)));
    // Set by hand because Form() does not fill it; the list's import and the dialog set it before
    // their form is shown.
    f->codigo_fornecedor = 10;
    f->CarregaDadosNotaFiscal();
    TDataSet* d = f->RxMemoryData;
    d->Append();
    // The material has to be in the row before the note is typed, since it is what the
    // remittance's items are compared with.
    d->FieldByName("ProdutoPara")->SetAsString("7");
    // Assigning the field is enough to start the look-up: the row gets the note's sequence, 901,
    // without any further call.
    d->FieldByName("NotaRemessa")->SetAsString("900");
    EXPECT_EQ(d->FieldByName("SequencialNotaSaida")->AsInteger(), 901);
    // Note 901 holds only material 8.
    ui.ExpectMessage("Nota Remessa inválido ou não localizada.");
    EXPECT_THROW(d->FieldByName("NotaRemessa")->SetAsString("901"), EAbort);
    // The 901 found for the earlier note is cleared as well; keeping it would tie the row to a
    // remittance that no longer matches the number typed.
    EXPECT_TRUE(d->FieldByName("SequencialNotaSaida")->IsNull());
    d->Cancel();
}

TEST_F(Importacao, TheSituationLookUpWritesTheChosenCode) {
    // The look-up works through this global form, so it must exist before the button is pressed.
    // It is released and set to null at the end, so that no other test meets a dangling pointer.
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({kItem1}, "10.00", 0)));
    f->CarregaDadosNotaFiscal();
    // The look-up writes into the current row, so an empty one is posted first; no mapping has run
    // here that could have made any.
    f->RxMemoryData->Append();
    f->RxMemoryData->Post();
    // The handler is registered before the button call, since the modal form opens and closes
    // inside that call.
    ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
        p.Query->First();
        EXPECT_EQ(p.Query->Fields[0]->AsString(), "010");
        p.SetModalResult(mrOk);
    });
    f->BotaoColuna("IcmsPara", nullptr);
    EXPECT_EQ(f->RxMemoryData->FieldByName("IcmsPara")->AsString(), "010");
    // Under the automatic rules the situation columns' buttons do nothing.
    f->vImpostoEntradaAutomatico = true;
    // No modal form is expected this time. The look-up must stop before opening one, and the code
    // written earlier stays.
    EXPECT_THROW(f->BotaoColuna("IcmsPara", nullptr), EAbort);
    F_PesquisaGlobal5->Free();
    F_PesquisaGlobal5 = nullptr;
}

// A person picks an unlearned product's material through its cell's look-up button: the code
// the search returns stays in the row with its name, for the material and for a situation
// column alike, whether the look-up leaves the row in edit or posts it.
TEST_F(Importacao, ACellsLookUpButtonLeavesTheChosenCodeInTheRow) {
    // Created before the import form, whose cell buttons open it.
    F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Cupim bovino"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                      {"CODIGO_ALMOXARIFADO", 3}, {"SITUACAO", "D"}});
    TItemTeste novo = kItem1;
    // With A9 there is no learned link, so the mapping leaves ProdutoPara empty and the material
    // has to be picked by hand.
    novo.cProd = "A9";  // a product the supplier never sent before
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo, TComponentFree> f(Form(NFe({novo}, "1000.00", 0)));
    // Showing the form loads the header, so CarregaDadosNotaFiscal is not called here. The form
    // must also be visible for the simulated clicks on its cells.
    f->Show();  // the document loaded
    EscolheCategoria10(*f);
    f->buscaDeParaCategoria();
    TDataSet* d = f->RxMemoryData;
    TcxGridDBBandedTableView* v = f->cxGrid1DBBandedTableView1;
    ASSERT_EQ(v->RowCount(), 1);
    ASSERT_EQ(d->FieldByName("ProdutoPara")->AsString(), "");
    struct Caso {
        const char* campo;
        const char* busca;
        const char* esperado;
    };
    for (const Caso& c : {Caso{"ProdutoPara", "CUPIM", "8"}, Caso{"IcmsPara", "010", "010"}}) {
        // Clicks address a cell by its visible position, which is not the Index used to read
        // values elsewhere.
        const int coluna = v->GetColumnByFieldName(c.campo)->VisibleIndex();
        // Focuses the cell first; its look-up button is pressed only after the search handler is
        // in place.
        user::ClickCell(v, 0, coluna);
        ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& p) {
            // The situation is searched by its code, so the search field is switched to "Código";
            // the material is searched by name with the default choice.
            if (c.campo == std::string("IcmsPara")) user::Select(p.ComboBox1, "Código");
            user::Fill(p.Word_Search, c.busca);
            user::Key(p.Word_Search, VK_RETURN);  // one hit is the answer
        });
        user::ClickCellButton(v, 0, coluna);
        // Leaving the cell makes the editor hand over its content. A stale editor value would
        // overwrite the chosen code at this moment, which is what the check below would catch.
        user::ClickCell(v, 0, 0);  // the person moves on
        // The look-up may leave the row in edit or have posted it already; posting only when
        // needed brings both ways to the same state.
        if (d->State() != dsBrowse) d->Post();
        EXPECT_EQ(d->FieldByName(c.campo)->AsString(), c.esperado) << c.campo;
    }
    // Still the chosen material's name after the second look-up, so picking a situation does not
    // disturb what the first one filled in.
    EXPECT_EQ(d->FieldByName("DescricaoProdutoPara")->AsString(), "Cupim bovino");
    f->Hide();
    F_PesquisaGlobal5->Free();
    F_PesquisaGlobal5 = nullptr;
}

// ---------------------------------------------------------------- the list's import of a stored document

TEST_F(Importacao, TheListsImportOpensTheFormForANewDocumentAndRefusesTheRest) {
    // Fills the hooks through which the list starts an import; ImportaDocumentoXML can be called
    // only after this.
    RegistraImportacaoXML();
    ASSERT_TRUE(ImportaDocumentoXML);
    const std::string xml = NFe({kItem1}, "1050.00", 1);
    // The checks run inside the handler, while the form is open and before the import function
    // gets control back to dispose of it.
    ui.ExpectModal("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [&](TCustomForm& form) {
        auto& f = static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo&>(form);
        EXPECT_EQ(f.codigo_fornecedor, 10);
        EXPECT_EQ(f.UfEmpresa, "GO");
        EXPECT_EQ(f.nChaveAcesso, kChave);
        EXPECT_EQ(f.NumeroNota, "48213");  // loaded by the show
        // Leaving with cancel stores no entry note, so the refusals below start from a database
        // without this key.
        form.SetModalResult(mrCancel);
    });
    ImportaDocumentoXML(nullptr, 1, xml, "NFE", kChave);
    // Compares only the start of the message, so details that follow it may change freely.
    auto refusal = [&](const std::string& documento, const std::string& inicio) {
        try {
            ImportaDocumentoXML(nullptr, 1, documento, "NFE", kChave);
            ADD_FAILURE() << inicio;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.rfind(inicio, 0), 0u) << e.Message;
        }
    };
    // This path takes only layout 4.00, although the source dialog opens an older form for 3.10.
    refusal(NFe({kItem1}, "10.00", 0, "3.10"), "Versão de XML não suportada!");
    // The same document that was accepted above is now refused, and the only difference is this
    // stored note with its access key.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 48213},
                                          {"CHAVE_ACESSO_NFE", kChave}, {"DATA_ENTRADA", EncodeDate(2024, 3, 15)}});
    refusal(xml, "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema");
    // The hooks are global and would stay set for later tests, so both are cleared here.
    CriaDadosXML = nullptr;
    ImportaDocumentoXML = nullptr;
}

// ---------------------------------------------------------------- the source dialog

class Dialogo : public Importacao {
protected:
    vs::fakes::ManagerApiFake manager;
    // The authority the dialog asks whether it authorised what it received.
    const std::string pasta = std::filesystem::temp_directory_path().string() + "/vs_dialogo_" + std::to_string(::getpid());
    // Members are initialised in the order of their declaration: the folder above comes first, the
    // certificates are written into it, and the fake authority below is built from them. Moving
    // one of the three would use a member that does not exist yet.
    const vs::fakes::SefazCertificados autoridade = vs::fakes::SefazCertificados::Gera(pasta + "/sefaz", "12345678000199", "senha-A1");
    vs::fakes::SefazFake sefaz{autoridade, ""};
    void SetUp() override {
        // The base fixture comes first, because the rows inserted below need its database and its
        // company 1.
        Importacao::SetUp();
        // The service must be running before the parameters are stored, since XML_PORTA takes the
        // port it was given at start.
        manager.Start();
        sefaz.Start();
        // Directs the program's document components to the fake authority; TearDown undoes it so
        // that other tests are not affected.
        vs::fakes::ApontaComponentes(sefaz, autoridade, pasta + "/componentes");
        vs::fakes::ACsConfiaveis();
        // The group and the company chosen here come back in the recorded request. The
        // certificate's password must be the one used when the certificates were generated above,
        // or the client certificate cannot be opened.
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"XML_HOST", "http://127.0.0.1"}, {"XML_PORTA", manager.Port()},
                                            {"XML_GRUPO", "FRIGO"}, {"XML_USUARIO", "importador"}, {"XML_SENHA", "s3nha"},
                                            {"EDOC_DELIMITADOR", "|"}, {"IDENTIFICACAO_AMBIENTE_NFE", 1}, {"MENSAGEIRO", "N"},
                                            {"CAMINHO_CERTIFICADO", autoridade.clientePfx}, {"SENHA_CERTIFICADO", "senha-A1"}});
    }
    void TearDown() override {
        // Both servers stop before the database goes, and the folder is removed last because it
        // holds the certificates and component files they use.
        manager.Stop();
        sefaz.Stop();
        vs::fakes::DesapontaComponentes();
        Importacao::TearDown();
        std::filesystem::remove_all(pasta);
    }
    // The document as the supplier had it authorised.
    std::string Autorizada(const std::string& xml) { return vs::fakes::DocumentoAutorizado(sefaz, xml); }
    // Opens the dialog for the company, types the key and presses "&Importa".
    // `espera` registers what the import shows inside the dialog.
    void Importa(const std::string& chave, std::function<void()> espera = {}) {
        // The handler below keeps this pointer and runs inside ImportaXML, so the dialog is
        // released only after that call has returned.
        auto* d = Create<TF_Dados_XML_Novo>(Application);
        // Expectations are registered in the order in which the windows appear: the dialog first,
        // then whatever `espera` adds for the import running inside it.
        ui.ExpectModal("F_Dados_XML_Novo", [&](TCustomForm&) {
            d->edt_ChaveAcesso->SetText(chave);
            // Refusals end in an exception, which is swallowed here so that the dialog can still
            // be closed. The test sees a refusal by the message it registered, not by the
            // exception.
            try {
                d->B_ImportaClick(d->B_Importa);
            } catch (const EAbort&) {
            } catch (const Exception&) {
            }
            // Reached after success and refusal alike; without it the modal dialog would not end.
            d->SetModalResult(mrCancel);
        });
        if (espera) espera();
        d->ImportaXML(nullptr, Variant(1));
        d->Free();
    }
};

TEST_F(Dialogo, AKeyThatIsNotFortyFourDigitsWithItsCheckDigitIsNeverSent) {
    // Three ways to be wrong: the check digit 6 changed to 7, one digit too few, and a file path
    // instead of a key.
    for (std::string ruim : {kChave.substr(0, 43) + "7", kChave.substr(0, 43), std::string("/tmp/nota.xml")})
        Importa(ruim, [&] {
            ui.ExpectMessage("Chave de acesso inválida! Informe os 44 dígitos da chave com o dígito verificador correto.");
        });
    // The key is judged before the network is used, so the service must not have received a single
    // request.
    EXPECT_TRUE(manager.ConsultasXml().empty());
}

TEST_F(Dialogo, FetchesByKeyAndOpensTheImportWithTheBytesReceived) {
    const std::string xml = Autorizada(NFe({kItem1}, "1050.00", 1));
    manager.Documento(kChave, xml);
    std::string recebido, chaveForm;
    Importa(kChave, [&] {
        ui.ExpectModal("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [&](TCustomForm& form) {
            auto& f = static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo&>(form);
            // Copied while the form is open, so the comparison after the import does not depend on
            // the form still existing.
            recebido = f.XMLDocument1->XML();
            chaveForm = f.nChaveAcesso;
            EXPECT_EQ(f.codigo_fornecedor, 10);
            EXPECT_EQ(f.nEspecie, "NFE");
            form.SetModalResult(mrCancel);
        });
    });
    EXPECT_EQ(recebido, xml);  // byte for byte, "|" kept
    EXPECT_EQ(chaveForm, kChave);
    auto consultas = manager.ConsultasXml();
    // One request only, and the line below reads it by index, so the test stops here if none
    // arrived.
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0].Param("ChaveNota"), kChave);
    EXPECT_EQ(consultas[0].Param("grupo"), "FRIGO");
    // Sent as bare digits although the company's record holds the CNPJ with punctuation.
    EXPECT_EQ(consultas[0].Param("cnpj"), "12345678000199");
    EXPECT_EQ(consultas[0].Header("grupo"), "FRIGO");
    // Only the scheme is checked; the credentials that follow it are left out of the comparison.
    EXPECT_EQ(consultas[0].Header("Authorization").rfind("Basic ", 0), 0u);
}

TEST_F(Dialogo, EachLayoutOpensTheFormOfItsGenerationAndAnUnknownOneIsRefused) {
    for (auto [versao, formulario] : {std::pair{"3.10", "F_Nota_Entrada_DE_PARA_Produtos_V2_Novo"},
                                      std::pair{"2.00", "F_Nota_Entrada_DE_PARA_Produtos"}}) {
        // Registers the document again under the same key, so each round is served in its own
        // layout.
        manager.Documento(kChave, Autorizada(NFe({kItem1}, "10.00", 0, versao)));
        Importa(kChave, [&] { ui.ExpectModal(formulario, [](TCustomForm& f) { f.SetModalResult(mrCancel); }); });
    }
    // A layout the dialog does not know: no form may open, and the message lists the three
    // versions it accepts.
    manager.Documento(kChave, Autorizada(NFe({kItem1}, "10.00", 0, "5.00")));
    Importa(kChave, [&] { ui.ExpectMessage("Versão de XML não suportada! Apenas permitida versão 2.00, 3.10 e 4.00 do layout da NFe!"); });
}

// Every source of the dialog gets the inbox's checks before an import form opens: by key, a
// document without its signature or changed after the authority authorised it; from a file, a
// CT-e the authority never authorised; and, from the service or a file, one larger than the
// limit, refused before it is read.
TEST_F(Dialogo, EverySourceRefusesWhatTheAuthorityDidNotAuthorise) {
    const std::string autorizada = Autorizada(NFe({kItem1}, "1050.00", 1));
    std::string semAssinatura = autorizada;
    // The 12 is the length of "</Signature>", so the cut takes in the closing tag and leaves the
    // rest of the document well formed.
    const size_t a = semAssinatura.find("<Signature"), b = semAssinatura.find("</Signature>") + 12;
    semAssinatura.erase(a, b - a);
    std::string alterada = autorizada;
    // The amount goes from 100.00 to 900.00 and the document is signed again, so the signature
    // itself is valid. What gives it away is the protocol, which still carries the digest of the
    // document first authorised. The replaced text has 12 characters.
    alterada = vs::fakes::AssinaDocumento(alterada.replace(alterada.find("<vDup>100.00"), 12, "<vDup>900.00"), "NFe" + kChave);
    for (const auto& [texto, motivo] :
         {std::pair{semAssinatura, std::string("assinatura inválida (documento sem assinatura)")},
          std::pair{alterada, std::string("o documento não é o que a Sefaz autorizou (o digVal do protocolo registrado difere do "
                                          "resumo da assinatura)")}}) {
        // The reason is copied into m because a lambda cannot capture a structured binding
        // directly before C++20.
        manager.Documento(kChave, texto);
        Importa(kChave, [&, m = motivo] { ui.ExpectMessage("Documento recusado: " + m); });
    }
    // By key, a document larger than the limit is refused as the service's answer begins.
    manager.Documento(kChave, autorizada);
    // One byte less than the document has, so it is over the limit by the smallest possible
    // amount.
    const std::string limite = std::to_string(autorizada.size() - 1);
    setenv("VS_TAMANHO_MAXIMO_XML", limite.c_str(), 1);
    Importa(kChave, [&] { ui.ExpectMessage("Documento recusado: documento acima do limite de " + limite + " bytes (tamanho_maximo_xml)"); });
    // Removed at once, since the variable belongs to the whole process and would make later
    // documents be refused for their size.
    unsetenv("VS_TAMANHO_MAXIMO_XML");

    const std::string cte = vs::erpdb::demo::Documento(vs::erpdb::demo::kCTeFrete)->texto;
    const std::string arquivo = pasta + "/cte.xml";
    auto PeloArquivo = [&](const std::string& mensagem, const std::string& texto) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the dialog opens it. Binary mode keeps its size equal to the text's, on
        // which the size check depends.
        std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << texto;
        auto* d = Create<TF_Dados_XML_Novo>(Application);
        ui.ExpectModal("F_Dados_XML_Novo", [&](TCustomForm&) {
            // Switches the dialog from key to file, and the click handler is then called so that
            // the controls follow. From there on the same edit holds a path instead of a key.
            d->RGPTIPO->SetItemIndex(1);
            d->rdgTipoDocumentoClick(d->RGPTIPO);
            d->edt_ChaveAcesso->SetText(arquivo);
            ui.ExpectMessage(mensagem);
            // Unlike Importa(), this asserts the EAbort itself: after the message the import must
            // really stop.
            EXPECT_THROW(d->B_ImportaClick(d->B_Importa), EAbort);
            d->SetModalResult(mrCancel);
        });
        d->ImportaXML(nullptr, Variant(1));
        d->Free();
    };
    // The CT-e never went through Autorizada(), so the fake authority does not know it and answers
    // with rejection 217.
    PeloArquivo("Documento recusado: a Sefaz não encontrou o documento na sua base (217 - Rejeição: CT-e não consta na base de "
                "dados da SEFAZ)",
                cte);
    // Refused by its document type alone, which the root element already tells; the body is nearly
    // empty for that reason.
    PeloArquivo("Documento recusado: o arquivo é um CT-e OS (modelo 67), que não é importado por esta biblioteca",
                "<cteOSProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTeOS versao=\"4.00\"/></cteOSProc>");
    // Again one byte under the size. For a file the message can state the real size, known
    // beforehand, while by key the refusal comes as the answer begins and names only the limit.
    setenv("VS_TAMANHO_MAXIMO_XML", std::to_string(cte.size() - 1).c_str(), 1);
    PeloArquivo("Documento recusado: documento de " + std::to_string(cte.size()) + " bytes, acima do limite de " +
                    std::to_string(cte.size() - 1) + " bytes (tamanho_maximo_xml)",
                cte);
    unsetenv("VS_TAMANHO_MAXIMO_XML");
    // After all the refusals, from the service and from files, no entry note may have been stored.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA").AsInteger(), 0);
}

TEST_F(Dialogo, ADocumentAlreadyImportedIsRefused) {
    manager.Documento(kChave, Autorizada(NFe({kItem1}, "10.00", 0)));
    // The stored note has the key that is about to be imported. The document itself is properly
    // authorised, so the duplicate is the only reason left for refusing it.
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 1}, {"CODIGO_EMPRESA", 1}, {"NOTA_ENTRADA", 48213},
                                          {"CHAVE_ACESSO_NFE", kChave}, {"DATA_ENTRADA", EncodeDate(2024, 3, 15)}});
    Importa(kChave, [&] { ui.ExpectMessage("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema").Containing(); });
}

TEST_F(Dialogo, TheServicesNotFoundReplyIsShown) {
    // The warning, then the error box of the fetch step.
    Importa(kChave, [&] {
        ui.ExpectMessage("Nota Fiscal não encontrada!").Containing();
        ui.ExpectMessage("Nota Fiscal não encontrada!").Containing().Caption("Erro ao importar XML");
    });
}

// In folder mode both folder choosers ask for a folder, and F3 clicks a chooser only while it is
// shown: the file chooser is hidden there, so F3 in the path opens nothing.
TEST_F(Dialogo, TheFolderChoosersFillTheirEditsAndF3OpensOnlyAShownChooser) {
    auto* d = Create<TF_Dados_XML_Novo>(Application);
    ui.ExpectModal("F_Dados_XML_Novo", [&](TCustomForm&) {
        // File mode first, then folder mode through the second group; the click handler then shows
        // and hides the choosers to match both settings.
        d->RGPTIPO->SetItemIndex(1);
        d->RGTipoImportacao->SetItemIndex(1);
        d->rdgTipoDocumentoClick(d->RGPTIPO);
        ASSERT_TRUE(d->btnImportacaoPasta->Visible());
        ASSERT_FALSE(d->b_arquivo->Visible());
        // Each answer is registered just before the action that asks for it, so the two folders
        // cannot be swapped between the edits.
        ui.ExpectFolder("Selecione uma pasta").Answer(pasta + "/entrada");
        d->btnImportacaoPasta->Click();
        EXPECT_EQ(d->edt_ChaveAcesso->Text(), pasta + "/entrada");
        ui.ExpectFolder("Selecione uma pasta").Answer(pasta + "/lidos");
        Word f3 = VK_F3;
        // The backup edit's chooser is visible in folder mode, so F3 opens it and the answer lands
        // in this edit.
        d->edtCaminhoBackup->OnKeyDown(d->edtCaminhoBackup, f3, TShiftState{});
        EXPECT_EQ(d->edtCaminhoBackup->Text(), pasta + "/lidos");
        // The key is passed by reference and a handler may change it to mark it as used, so it is
        // set again before the second press.
        f3 = VK_F3;
        // F3 here belongs to the hidden file chooser. A folder or file dialog opening now would
        // have no expectation to meet it.
        d->edt_ChaveAcesso->OnKeyDown(d->edt_ChaveAcesso, f3, TShiftState{});  // no dialog expected
        d->SetModalResult(mrCancel);
    });
    d->ImportaXML(nullptr, Variant(1));
    d->Free();
}

TEST_F(Dialogo, DeveloperModeStaysOffWithoutTheSetting) {
    auto* d = Create<TF_Dados_XML_Novo>(Application);
    ui.ExpectModal("F_Dados_XML_Novo", [&](TCustomForm&) {
        EXPECT_FALSE(d->vAtivaModoDesenvolvedor);
        Word m = 'M';
        // Ctrl+Shift+M is handed straight to the form's handler. With no setting in the database
        // the combination must change neither the flag nor the caption.
        d->FormKeyDown(d, m, TShiftState{ssCtrl, ssShift});
        EXPECT_FALSE(d->vAtivaModoDesenvolvedor);
        EXPECT_EQ(d->Caption(), "Dados XML");
        d->SetModalResult(mrCancel);
    });
    d->ImportaXML(nullptr, Variant(1));
    d->Free();
}

}  // namespace
