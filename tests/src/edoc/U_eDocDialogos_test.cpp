// The small e-document dialogs: the invoice-number confirmation and the NFS-e key entry
// against the manager service's own table.

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "src/edoc/U_eDocValidaNumeroNota.h"
#include "tests/support/ErpDb.h"
#include "tests/support/fakes/ManagerServiceFake.h"

using vs::ui::UiTest;

class ValidaNumeroNota : public UiTest {};

// The comparison is between numbers, so "0015" passes for 15 while "16" does not. A refused entry
// shows an error and leaves ModalResult at mrNone, which keeps the dialog open for the next try.
TEST_F(ValidaNumeroNota, TheTypedNumberMustEqualTheExpectedOneAsANumber) {
    std::unique_ptr<TF_eDocValidaNumeroNota, TComponentFree> f(new TF_eDocValidaNumeroNota(nullptr));
    f->v_numero_nota = 15;
    // The handler runs inside ShowModal, so it and both messages below are registered before that
    // call. The messages are listed in click order: the empty field first, then 16.
    ui.ExpectModal<TF_eDocValidaNumeroNota>([](TF_eDocValidaNumeroNota& d) {
        d.SpeedButton2->Click();
        EXPECT_EQ(d.ModalResult(), mrNone);
        d.Edit_Numero->SetText("16");
        d.SpeedButton2->Click();
        EXPECT_EQ(d.ModalResult(), mrNone);
        d.Edit_Numero->SetText("0015");
        d.SpeedButton2->Click();
    });
    ui.ExpectMessage("É necessário informar o número da Nota!").Type(mtError);
    ui.ExpectMessage("O Número de Documento informado (16) não corresponde com a Sequencia correta de Numeração das "
                     "Notas (15). Por favor, verifique!")
        .Type(mtError);
    EXPECT_EQ(f->ShowModal(), mrOk);
}

class SetaChaveNFSe : public UiTest {
protected:
    vs::test::ErpDb servico;  // stands for the manager service's database
    std::unique_ptr<vs::erpdb::Session> sessao;

    void SetUp() override {
        UiTest::SetUp();
        // The table comes before its rows. RPS 77 is rejected and carries the code 'X', so
        // clearing that column can be seen; RPS 78 is authorised with a protocol that must
        // survive.
        servico.Exec(vs::fakes::ManagerServiceFake::kTabelaNFSe);
        servico.Exec("INSERT INTO TspdNFSe (nrps, situacao, codverificacao) VALUES ('77', 'REJEITADA', 'X')");
        servico.Exec("INSERT INTO TspdNFSe (nrps, situacao, nprotocolo) VALUES ('78', 'AUTORIZADA', 'P78')");
        sessao = servico.Connect();
    }
    // Shows the dialog for the RPS, types the key and presses OK as often as asked.
    TModalResult Aplica(const std::string& rps, const std::string& chave, const std::string& mensagem) {
        std::unique_ptr<TF_eDocSetaChaveNFSe, TComponentFree> f(new TF_eDocSetaChaveNFSe(nullptr));
        f->Database1->SetHandle(sessao.get());
        f->edNFSe->SetText(rps);
        ui.ExpectModal<TF_eDocSetaChaveNFSe>([&](TF_eDocSetaChaveNFSe& d) {
            d.edChave->SetText(chave);
            d.B_OK->Click();
            // A refused OK leaves mrNone, and the handler then cancels so that ShowModal can
            // return. For the callers mrCancel therefore means the key was refused.
            if (d.ModalResult() == mrNone) d.SetModalResult(mrCancel);
        });
        ui.ExpectMessage(mensagem);
        return f->ShowModal();
    }
};

TEST_F(SetaChaveNFSe, TheRejectedRpsTakesTheKeyAndIsMarkedSent) {
    EXPECT_EQ(Aplica("77", "ABCD-XYZW", "Ok, chave aplicada!"), mrOk);
    auto r = servico.Rows("SELECT nprotocolo, situacao, nnota, codverificacao, dtautorizacao FROM TspdNFSe WHERE nrps = '77'");
    ASSERT_EQ(r.size(), 1u);
    // The stored protocol is the typed key with a date and two further fields joined by
    // underscores. The same date goes to dtautorizacao, the RPS number to nnota, and the old 'X'
    // is emptied.
    EXPECT_EQ(VarToStr(r[0][0]), "ABCD-XYZW_15/03/2024 00:00:00_1_2705101");
    EXPECT_EQ(VarToStr(r[0][1]), "ENVIADA");
    EXPECT_EQ(VarToStr(r[0][2]), "77");
    EXPECT_EQ(VarToStr(r[0][3]), "");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", r[0][4].AsDateTime()), "15/03/2024 00:00");
}

TEST_F(SetaChaveNFSe, NoSuccessIsReportedWhenNoRejectedDocumentWasUpdated) {
    EXPECT_EQ(Aplica("78", "ABCD-XYZW", "Nenhuma NFSe rejeitada com o RPS 78 foi encontrada. A chave não foi aplicada!"), mrCancel);
    // Joining both columns lets one comparison show that neither changed.
    EXPECT_EQ(VarToStr(servico.Value("SELECT nprotocolo || situacao FROM TspdNFSe WHERE nrps = '78'")), "P78AUTORIZADA");

    // An RPS with no row gets the same answer as one in another state.
    EXPECT_EQ(Aplica("99", "ABCD-XYZW", "Nenhuma NFSe rejeitada com o RPS 99 foi encontrada. A chave não foi aplicada!"), mrCancel);
}

TEST_F(SetaChaveNFSe, AShortKeyOrNoRpsIsRefusedWithoutWriting) {
    // Seven characters are too few, while the nine of ABCD-XYZW are accepted for the same RPS.
    EXPECT_EQ(Aplica("77", "ABCDXYZ", "Informe a chave!"), mrCancel);
    EXPECT_EQ(Aplica("", "ABCD-XYZW", "Informe a chave!"), mrCancel);
    EXPECT_EQ(VarToStr(servico.Value("SELECT situacao FROM TspdNFSe WHERE nrps = '77'")), "REJEITADA");
}
