// The TX2 field writer over query rows, the wrappers and the stored text of a note.

#include "src/edoc/U_eDocTX2.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "tests/support/ErpDb.h"

namespace {

class TX2 : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so db, which holds the raw pointer from
    // session.get(), goes before the session, and erp goes last.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;
    void SetUp() override {
        session = erp.ConnectPrepared(1);
        // Linhas gives its query this same name, which ties the query to this connection.
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }
    TStringList Linhas(const std::string& sql) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        q->Open();
        TStringList l;
        escreverCamposTX2(l, *q);
        return l;
    }
};

TEST_F(TX2, FieldLinesFromARow) {
    // Five of the seven columns give a line: the NULL cNF_B03 and the trailing id_nota give none,
    // while the single blank in CNPJ_E02 is trimmed and still gives "CNPJ_E02=". Names come back
    // in upper case because Oracle folds unquoted aliases.
    TStringList l = Linhas(
        "SELECT 'NFe3520' ID_A03, NULL cNF_B03, 'um' || CHR(13) || CHR(10) || CHR(13) || CHR(10) || '  dois ' xTexto_Z06, "
        "' ' CNPJ_E02, 'a=b' infCpl_Z03, '10.50' vNF_W16, 99 id_nota FROM DUAL");
    EXPECT_EQ(textoTX2(l), "ID_A03=NFe3520\r\nXTEXTO_Z06=um  dois\r\nCNPJ_E02=\r\nINFCPL_Z03=a=b\r\nVNF_W16=10.50\r\n");
    EXPECT_EQ(Linhas("SELECT NULL a_1, 5 id_nota FROM DUAL").Count(), 0);
    // Even a non-null value gives no line when its column is the only one in the row.
    EXPECT_EQ(Linhas("SELECT 'x' a_1 FROM DUAL").Count(), 0);
    std::string v;
    // Lookup and removal ignore case: the stored name is XTEXTO_Z06.
    EXPECT_TRUE(valorLinhaTX2(l, "xTexto_Z06", v));
    EXPECT_EQ(v, "um  dois");
    removerLinhaTX2(l, "cnpj_e02");
    EXPECT_EQ(l.Count(), 4);
}

TEST_F(TX2, BatchAndSingleSendWrappers) {
    TStringList a, b;
    // Pointers let the loop fill a and b themselves, not copies.
    for (TStringList* d : {&a, &b}) {
        d->Add("INCLUIR");
        d->Add("nNF_B08=1");
        d->Add("SALVAR");
    }
    EXPECT_EQ(textoTX2(loteTX2(12, {&a, &b})),
              "NumLote=12\r\nFormato=tx2\r\nINCLUIR\r\nnNF_B08=1\r\nSALVAR\r\nINCLUIR\r\nnNF_B08=1\r\nSALVAR\r\n");
    TStringList u = envioUnicoTX2(13, a);
    EXPECT_EQ(u[u.Count() - 1], "ignorarmodo=true");
    EXPECT_EQ(u[u.Count() - 2], "SALVAR");
    // Only the step of one between calls is checked, not the starting number.
    double l1 = proximoLoteTX2();
    EXPECT_EQ(proximoLoteTX2(), l1 + 1);
}

TEST_F(TX2, TheNoteKeepsItsText) {
    // The row is inserted first, and its key matches n.id_nota, which the final SELECT also uses.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 8}});
    TNFe n;
    n.id_nota = 8;
    n.NFe.Add("INCLUIR");
    n.NFe.Add("SALVAR");
    gravarTX2NFe(n);
    EXPECT_EQ(erp.Value("SELECT ARQUIVO_TX2 FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 8").AsString(),
              "INCLUIR\r\nSALVAR\r\n");
}

}  // namespace
