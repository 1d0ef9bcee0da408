// The record editors: the save transaction (post, cache, OnCommit, commit; any failure rolls
// back and leaves the row in edit), the delete, the close question, view mode without the update
// right, and Enter as Tab.

#include "src/core/C_DetailGrid2.h"

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_DetailGrid5.h"
#include "tests/src/core/BaseFormsTest.h"

using namespace vs::ui;

namespace {

template <class Base>
class TF_TituloDetalhe : public Base {
public:
    explicit TF_TituloDetalhe(TComponent* AOwner, TDataSource* ds) : Base(AOwner) {
        this->SetName(std::is_same_v<Base, TF_DetailGrid2> ? "F_TituloDetalhe" : "F_TituloDetalhe5");
        auto edit = [&](const char* nome, const char* campo) {
            auto* e = NovoComponente<TDBEdit>(this, this, nome);
            e->SetTabStop(true);
            e->SetDataSource(ds);
            e->SetDataField(campo);
            return e;
        };
        DBEdit1 = edit("DBEdit1", "CHAVE");
        DBEdit2 = edit("DBEdit2", "NUMERO");
        DBEdit3 = edit("DBEdit3", "VALOR");
        Memo1 = NovoComponente<TMemo>(this, this, "Memo1");
        Memo1->SetTabStop(true);
        DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(ds);
        B_Extra = NovoBotaoBarra(this, this->ToolBar1, "B_Extra", "Extra", "", 67, 26);
    }
    void FormShow(TObject* s) override {
        ++mostrou;
        this->FirstTabField = DBEdit2;
        Base::FormShow(s);
    }
    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
    TSpeedButton* B_Extra;
    int mostrou = 0;
};
using TF_Detalhe2 = TF_TituloDetalhe<TF_DetailGrid2>;
using TF_Detalhe5 = TF_TituloDetalhe<TF_DetailGrid5>;

class EditorTeste : public vs::test::BaseFormsTest {
protected:
    void SetUp() override {
        BaseFormsTest::SetUp();
        lista = Create<TForm>(Application);
        Q_Titulo = Consulta(lista, "Q_Titulo", "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE ORDER BY CHAVE");
        Q_Titulo->Open();
        DS_Titulo = NovoComponente<TDataSource>(lista, nullptr, "DS_Titulo");
        DS_Titulo->SetDataSet(Q_Titulo);
        f = Create<TF_Detalhe2>(lista, DS_Titulo);
    }
    int Linhas() { return static_cast<int>(Valor("SELECT COUNT(*) FROM KODRU.TITULO_TESTE").AsInteger()); }
    TForm* lista = nullptr;
    TQuery* Q_Titulo = nullptr;
    TDataSource* DS_Titulo = nullptr;
    TF_Detalhe2* f = nullptr;
};

TEST_F(EditorTeste, SaveCommitsPostCacheAndHookInOneTransaction) {
    std::vector<bool> ganchos;
    bool emTransacao = false;
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        d.OnCommit = [&](bool excluindo) {
            ganchos.push_back(excluindo);
            emTransacao = db->InTransaction();
        };
        EXPECT_EQ(d.MainTable->State(), dsInsert);
        EXPECT_TRUE(d.DBEdit2->Focused());  // FirstTabField
        user::Type(d.DBEdit1, "9");
        user::Type(d.DBEdit2, "N-9");
        user::Type(d.DBEdit3, "12,5");
        user::Click(d.B_Grava);
    });
    f->NovoRegistro(Q_Titulo);
    EXPECT_EQ(ganchos, std::vector<bool>{false});
    EXPECT_TRUE(emTransacao);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_FALSE(Q_Titulo->UpdatesPending());
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 9").AsString(), "N-9");
    EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KODRU.TITULO_TESTE WHERE CHAVE = 9").AsFloat(), 12.5);
}

TEST_F(EditorTeste, FailuresRollBackAndLeaveTheRowInEdit) {
    // A before-post check that refuses: the editor stays open, no transaction is left.
    Q_Titulo->BeforePost = [](TDataSet* d) {
        if (d->FieldByName("VALOR")->AsFloat() < 0) throw Exception("Valor negativo!");
    };
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        user::Fill(d.DBEdit3, "-1");
        user::Click(d.B_Grava);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(d.DBEdit3->Text(), "-1");
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Valor negativo!").Type(mtError);
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Type(mtConfirmation).Answer(mrNo);
    f->AlteraRegistro(Q_Titulo);
    EXPECT_EQ(Q_Titulo->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Q_Titulo->FieldByName("VALOR")->AsFloat(), 20);

    // A hook that fails after the cache was applied: rolled back, the caller's transaction too,
    // the change kept in the cache and the row in edit again.
    Q_Titulo->BeforePost = nullptr;
    db->StartTransaction();
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        d.OnCommit = [](bool) { throw Exception("ORA-20001: recusado pelo banco"); };
        user::Fill(d.DBEdit2, "ALTERADO");
        user::Click(d.B_Grava);
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        EXPECT_TRUE(Q_Titulo->UpdatesPending());
        EXPECT_FALSE(db->InTransaction());
        d.OnCommit = [](bool) {};
        user::Click(d.B_Grava);  // saved now
    });
    ui.ExpectMessage("ORA-20001: recusado pelo banco.").Type(mtError);
    f->AlteraRegistro(Q_Titulo);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 1").AsString(), "ALTERADO");

    // A transaction of the caller is committed by a save that succeeds.
    db->StartTransaction();
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        user::Fill(d.DBEdit2, "NA TRANSACAO");
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Titulo);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 1").AsString(), "NA TRANSACAO");
}

TEST_F(EditorTeste, NewButtonSavesThenInsertsAndAFailedSaveInsertsNothing) {
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        user::Type(d.DBEdit1, "10");
        user::Type(d.DBEdit2, "DEZ");
        int antes = d.mostrou;
        user::Click(d.B_Novo);
        EXPECT_EQ(d.MainTable->State(), dsInsert);
        EXPECT_EQ(d.mostrou, antes + 1);  // the show handler prepares the new row
        user::Type(d.DBEdit1, "1");       // a key that exists: the save fails
        user::Type(d.DBEdit2, "REPETIDO");
        user::Click(d.B_Novo);
        EXPECT_EQ(d.MainTable->FieldByName("NUMERO")->AsString(), "REPETIDO");
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        d.Cancela();
        d.SetModalResult(mrCancel);
    });
    ui.ExpectMessage("ORA-00001").Containing().Type(mtError);
    f->NovoRegistro(Q_Titulo);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 10").AsString(), "DEZ");
    EXPECT_EQ(Linhas(), 4);
}

TEST_F(EditorTeste, CloseAsksOnlyAfterARealChange) {
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) { user::Click(d.B_Sair); });
    f->AlteraRegistro(Q_Titulo);  // nothing asked

    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        user::Fill(d.DBEdit2, "DIGITADO");
        user::Key(VK_TAB);  // the edit gives its text to the field when it is left
        user::Click(d.B_Sair);
        EXPECT_TRUE(d.Visible());  // Cancel keeps the editor
        EXPECT_EQ(d.MainTable->FieldByName("NUMERO")->AsString(), "DIGITADO");
        user::Key(VK_ESCAPE);
    });
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrCancel);
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrYes);
    f->AlteraRegistro(Q_Titulo);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 1").AsString(), "DIGITADO");
}

TEST_F(EditorTeste, DeleteRunsTheHookAndAFailureBringsTheRowBack) {
    std::vector<bool> ganchos;
    f->OnCommit = [&](bool e) { ganchos.push_back(e); };
    ui.ExpectMessage("Deseja excluir registro?").Type(mtConfirmation).Answer(mrNo);
    f->ExcluiRegistro(Q_Titulo);
    EXPECT_EQ(Linhas(), 3);
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    f->ExcluiRegistro(Q_Titulo);
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(ganchos, std::vector<bool>{true});
    EXPECT_FALSE(Q_Titulo->UpdatesPending());

    f->OnCommit = [](bool) { throw Exception("ORA-02292: registro filho encontrado"); };
    ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
    EXPECT_THROW(f->ExcluiRegistro(Q_Titulo), Exception);
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(Q_Titulo->RecordCount(), 2);
    EXPECT_FALSE(Q_Titulo->UpdatesPending());
    EXPECT_FALSE(db->InTransaction());

    // The 5 generation asks nothing when told the answer.
    auto* f5 = Create<TF_Detalhe5>(lista, DS_Titulo);
    f5->ExcluiRegistro(Q_Titulo, false, mrNo);
    EXPECT_EQ(Linhas(), 2);
    f5->ExcluiRegistro(Q_Titulo, false, mrYes);
    EXPECT_EQ(Linhas(), 1);
}

TEST_F(EditorTeste, ViewModeDisablesSavingAndTheNextNewGivesItBack) {
    Direitos(0, 1, 0);
    auto visualiza = [&] {
        ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
            EXPECT_FALSE(d.B_Grava->Enabled());
            EXPECT_FALSE(d.B_Novo->Enabled());
            EXPECT_FALSE(d.B_Extra->Enabled());
            EXPECT_TRUE(d.B_Sair->Enabled());
            EXPECT_FALSE(d.Grava1->Enabled());
            EXPECT_FALSE(d.Adiciona1->Enabled());
            EXPECT_TRUE(d.Sair1->Enabled());
            EXPECT_TRUE(d.DBGrid1->ReadOnly());
            user::Fill(d.DBEdit2, "VISTO");
            user::Click(d.B_Sair);  // nothing asked: update is denied
        });
        f->AlteraRegistro(Q_Titulo);
        EXPECT_EQ(Q_Titulo->State(), dsBrowse);
        EXPECT_EQ(Q_Titulo->FieldByName("NUMERO")->AsString(), "B-200");
    };
    f->B_Extra->SetEnabled(true);
    visualiza();
    visualiza();
    Direitos(0, 0, 0);
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        EXPECT_TRUE(d.B_Grava->Enabled());
        EXPECT_TRUE(d.B_Extra->Enabled());
        EXPECT_TRUE(d.Adiciona1->Enabled());
        EXPECT_FALSE(d.DBGrid1->ReadOnly());
        EXPECT_GT(d.mostrou, 0);
        user::Click(d.B_Sair);
    });
    int mostrou = f->mostrou;
    f->NovoRegistro(Q_Titulo);
    EXPECT_EQ(f->mostrou, mostrou + 1);  // the show handler is back
    EXPECT_EQ(Linhas(), 3);
}

TEST_F(EditorTeste, ConsultaLeavesTheRowInBrowseAndGivesTheButtonsBack) {
    ui.ExpectModal<TF_Detalhe2>([&](TF_Detalhe2& d) {
        EXPECT_EQ(d.MainTable->State(), dsBrowse);
        EXPECT_FALSE(d.B_Grava->Enabled());
        EXPECT_FALSE(d.Novo1->Enabled());
        user::Click(d.B_Sair);
    });
    f->ConsultaRegistro(Q_Titulo);
    EXPECT_TRUE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->Novo1->Enabled());

    auto* f5 = Create<TF_Detalhe5>(lista, DS_Titulo);
    f5->Novo1->SetEnabled(false);
    ui.ExpectModal<TF_Detalhe5>([&](TF_Detalhe5& d) { user::Click(d.B_Sair); });
    f5->ConsultaRegistro(Q_Titulo);
    EXPECT_TRUE(f5->B_Grava->Enabled());
    EXPECT_FALSE(f5->B_Novo->Enabled());
}

TEST_F(EditorTeste, EnterMovesToTheNextFieldOrGridColumnAndTheMemoKeepsIt) {
    for (TForm* editor : std::initializer_list<TForm*>{f, Create<TF_Detalhe5>(lista, DS_Titulo)}) {
        SCOPED_TRACE(editor->Name());
        ui.ExpectModal(editor->Name(), [&](TCustomForm& form) {
            auto* d2 = dynamic_cast<TF_Detalhe2*>(&form);
            auto* d5 = dynamic_cast<TF_Detalhe5*>(&form);
            TDBEdit* e1 = d2 ? d2->DBEdit1 : d5->DBEdit1;
            TDBEdit* e2 = d2 ? d2->DBEdit2 : d5->DBEdit2;
            TMemo* memo = d2 ? d2->Memo1 : d5->Memo1;
            TDBGrid* grid = d2 ? d2->DBGrid1 : d5->DBGrid1;
            user::Key(e1, VK_RETURN);
            EXPECT_TRUE(e2->Focused());
            user::Key(memo, VK_RETURN);
            EXPECT_TRUE(memo->Focused());
            user::ClickCell(grid, 0, 3);
            user::Key(VK_RETURN);
            EXPECT_EQ(grid->SelectedIndex(), 0);
            EXPECT_TRUE(grid->Focused());
            form.SetModalResult(mrCancel);
        });
        if (auto* e2 = dynamic_cast<TF_Detalhe2*>(editor)) {
            e2->ConsultaRegistro(Q_Titulo);
        } else {
            static_cast<TF_Detalhe5*>(editor)->ConsultaRegistro(Q_Titulo);
        }
    }
}

}  // namespace

TEST_F(EditorTeste, Editor5LeavesTheFocusedEditBeforeItAsksOrSaves) {
    auto* f5 = Create<TF_Detalhe5>(lista, DS_Titulo);
    // Text still in the edit reaches the field when Sair asks the question.
    ui.ExpectModal<TF_Detalhe5>([&](TF_Detalhe5& d) {
        user::Fill(d.DBEdit2, "SEM SAIR");
        user::Click(d.B_Sair);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.MainTable->FieldByName("NUMERO")->AsString(), "SEM SAIR");
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrCancel);
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f5->AlteraRegistro(Q_Titulo);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 1").AsString(),
              Q_Titulo->FieldByName("NUMERO")->AsString());
    EXPECT_NE(Q_Titulo->FieldByName("NUMERO")->AsString(), "SEM SAIR");

    // Grava takes it too, without the question.
    ui.ExpectModal<TF_Detalhe5>([&](TF_Detalhe5& d) {
        user::Fill(d.DBEdit2, "GRAVADO5");
        user::Click(d.B_Grava);
    });
    f5->AlteraRegistro(Q_Titulo);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 1").AsString(), "GRAVADO5");
}

TEST_F(EditorTeste, Editor5TitleClickMarksTheCriteriaOnlyWhereNoOrderingWas) {
    auto* f5 = Create<TF_Detalhe5>(lista, DS_Titulo);
    const std::string base = "SELECT CHAVE, NUMERO, VALOR FROM KODRU.TITULO_TESTE";
    const std::string onde = "/* Clausula WHERE */\r\nWHERE CHAVE > 0";
    const std::string ordem = "/* Clausula ORDER BY */\r\nORDER BY \"VALOR\"\r\n";
    struct Caso {
        std::string sql, depois;
    } casos[] = {
        {base, base + "\r\n/* Clausula WHERE */\r\n" + ordem},
        {base + "\r\n" + onde, base + "\r\n" + onde + "\r\n/* Clausula WHERE */\r\n" + ordem},
        {base + "\r\n/* Clausula ORDER BY */\r\nORDER BY CHAVE", base + "\r\n" + ordem},
    };
    for (const Caso& c : casos) {
        Q_Titulo->Close();
        Q_Titulo->SQL.SetText(c.sql);
        Q_Titulo->Open();
        f5->CliqueTitulo(f5->DBGrid1->Columns()->Items(2));
        EXPECT_EQ(Q_Titulo->SQL.Text(), c.depois) << c.sql;
        EXPECT_TRUE(Q_Titulo->Active());
    }
}
