// What the inbox tests share: the invoice list's world with the inbox tabs installed, inbox
// rows and events by key, the company's e-document settings, and the grid read as a user
// sees it.
#pragma once

#include <string>

#include "src/xml_import/ImportacaoXml.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"
#include "tests/src/invoices/NotaEntradaListaFixture.h"

namespace vs::test {

// Builds an inbox world on top of the invoice list's fixture. A test first inserts rows through
// erp, then AbreCaixa opens the list on them, and the helpers below read or click the grid by
// access key. The caixa pointer stays null until the list is open, so anything that uses it comes
// after AbreCaixa.
class CaixaEntradaTest : public NotaEntradaListaTest {
public:
    void SetUp() override {
        NotaEntradaListaTest::SetUp();
        RegistraCaixaEntradaXML();
        // There is no WHERE, so each state already inserted gets the same offset; it has to follow
        // the base SetUp.
        erp.Exec("UPDATE KODRU_MAT.ESTADO SET FUSO_HORARIO = '-03:00'");
    }
    void TearDown() override {
        NotaEntradaListaTest::TearDown();
        // The factory hook is global. Left set, it would carry the inbox into later tests that do
        // not ask for it.
        CriaCaixaEntradaXML = nullptr;
    }

    // An inbox row of company 1; dias = days before the test's today (15/03/2024).
    void Documento(int id, const std::string& chave, const Row& extra = {}, int dias = 1) {
        // With the default dias = 1 the issue date is noon on 14/03/2024 (15 - 1 + 0.5), and id 2
        // gets number 1002.
        Row r{{"ID_MDECONSULTARETORNO", id},
              {"CODIGO_EMPRESA", 1},
              {"NSU", id},
              {"CHAVE", chave},
              {"DHEMI", TDateTime(EncodeDate(2024, 3, 15).Value - dias + 0.5)},
              {"TIPO_CONSULTA", "NFE"},
              {"SERIE", "1"},
              {"NNF", 1000 + id},
              {"SITUACAO_NFE", "AUTORIZADA"},
              {"VALOR_TOTAL", 150.25},
              {"CNPJ_EMITENTE", "12345678000190"},
              {"CIENCIAOPERACAO_CONFIRMADA", "N"},
              {"XML_DOWNLOAD", "N"},
              {"XML_EXPORTADO", "N"},
              {"ARQUIVO_XML_INVALIDO", "N"},
              {"ORIGEM_XML", "A"}};
        // A column named in extra replaces the default in place; an unknown one is appended, so no
        // column is inserted twice.
        for (const auto& f : extra) {
            bool trocou = false;
            for (auto& c : r)
                if (c.first == f.first) c.second = f.second, trocou = true;
            if (!trocou) r.push_back(f);
        }
        erp.Insert("KODRU_FIS.MDE_CONSULTARETORNO", r);
    }
    void Evento(int id, const std::string& chave, const std::string& evento) {
        erp.Insert("KODRU_NFE.HISTORICO_MANIFESTO",
                   {{"ID_HISTORICO_MANIFESTO", id}, {"CHAVE_ACESSO", chave}, {"EVENTO", evento}});
    }
    void ParametrosEDoc() {
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"XML_HOST", "edoc.local"}, {"XML_PORTA", 8080},
                                            {"XML_GRUPO", "G1"}, {"XML_USUARIO", "velmorra"}, {"XML_SENHA", "s3nh4"},
                                            {"EDOC_DELIMITADOR", "|"}});
    }

    // The list on its inbox tab, the period wide enough for every row.
    void AbreCaixa() {
        Abre();
        caixa = dynamic_cast<TCaixaEntradaXML*>(lista->CaixaEntrada);
        ASSERT_NE(caixa, nullptr);
        // Reaching back to 1 January covers dias up to 74; a row of 120 days falls on 16/11/2023
        // and stays out.
        lista->cxDataInicial->SetDate(EncodeDate(2024, 1, 1));
        vs::ui::user::SelectPage(lista->pgPrincipal, lista->tsImportacaoXML);
    }
    TcxGridDBBandedTableView* Grade() { return lista->view_ImportaXML; }
    // The position holds only until the next search or sort, so callers look it up again each
    // time; -1 means not listed.
    int Linha(const std::string& chave) {
        TcxGridColumn* c = Grade()->GetColumnByFieldName("CHAVE");
        for (int i = 0; i < Grade()->ViewData()->RowCount(); ++i)
            if (VarToStr(Grade()->ViewData()->Rows(i)->Values(c->Index())) == chave) return i;
        return -1;
    }
    // "<ausente>" tells a missing row or column from a cell that is merely blank.
    std::string Valor(const std::string& chave, const std::string& campo) {
        int i = Linha(chave);
        TcxGridColumn* c = Grade()->GetColumnByFieldName(campo);
        return i < 0 || !c ? "<ausente>" : VarToStr(Grade()->ViewData()->Rows(i)->Values(c->Index()));
    }
    void Marca(const std::string& chave) {
        int i = Linha(chave);
        ASSERT_GE(i, 0) << chave;
        // Clicks take the column's visible position, while values are read by its Index.
        vs::ui::user::ClickCell(Grade(), i, Grade()->GetColumnByFieldName("check")->VisibleIndex());
    }
    std::vector<std::string> LogLinhas() {
        std::vector<std::string> r;
        for (int i = 0; i < lista->redtResultado->Lines()->Count(); ++i) r.push_back(lista->redtResultado->Lines()->Strings(i));
        return r;
    }
    TColor CorLog(int i) { return lista->redtResultado->LineColor(i); }

    TCaixaEntradaXML* caixa = nullptr;
};

}  // namespace vs::test
