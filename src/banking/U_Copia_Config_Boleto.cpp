#include "src/banking/U_Copia_Config_Boleto.h"

#include "platform/data/DBTables.h"
#include "src/banking/BancoTelas.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"

using namespace vs::banking;

namespace {

// The typed destination as a whole number; 0 when it is not one.
long CodigoDigitado(const std::string& texto) {
    std::string t = Trim(texto);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(t);
}

// The source type and each of its fields get new keys under the destination bank; a source
// type that no longer exists copies nothing.
void CopiaTipo(const Variant& origem, const Variant& destino) {
    TQuery tipo(nullptr);
    tipo.DatabaseName = "Data_Base";
    tipo.SQL.SetText("SELECT DESCRICAO FROM KODRU_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :ORIGEM");
    tipo.ParamByName("ORIGEM")->SetValue(origem);
    tipo.Open();
    if (tipo.IsEmpty()) return;
    Variant novo(ProximaSequencia("kodru_fin.sq_tipo_codbar"));
    TQuery ins(nullptr);
    ins.DatabaseName = "Data_Base";
    ins.SQL.SetText("INSERT INTO KODRU_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO) VALUES (:ID, :BANCO, :DESCRICAO)");
    ins.ParamByName("ID")->SetValue(novo);
    ins.ParamByName("BANCO")->SetValue(destino);
    ins.ParamByName("DESCRICAO")->SetValue(tipo.FieldByName("DESCRICAO")->Value());
    ins.ExecSQL();
    TQuery campos(nullptr);
    campos.DatabaseName = "Data_Base";
    campos.SQL.SetText(
        "SELECT ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO FROM KODRU_FIN.CONFIG_BOLETO "
        "WHERE ID_TIPO_CODBAR = :ORIGEM ORDER BY TIPO, ORDEM");
    campos.ParamByName("ORIGEM")->SetValue(origem);
    campos.Open();
    TQuery campo(nullptr);
    campo.DatabaseName = "Data_Base";
    campo.SQL.SetText(
        "INSERT INTO KODRU_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, "
        "NOME_CAMPO, POSICAO, TAMANHO, TIPO) VALUES (:ID, :TIPO_CODBAR, :BANCO, :ORDEM, :DESCRICAO, :NOME_CAMPO, "
        ":POSICAO, :TAMANHO, :TIPO)");
    for (campos.First(); !campos.Eof(); campos.Next()) {
        campo.ParamByName("ID")->SetValue(Variant(ProximaSequencia("kodru_fin.sq_config_boleto")));
        campo.ParamByName("TIPO_CODBAR")->SetValue(novo);
        campo.ParamByName("BANCO")->SetValue(destino);
        for (const char* c : {"ORDEM", "DESCRICAO", "NOME_CAMPO", "POSICAO", "TAMANHO", "TIPO"})
            campo.ParamByName(c)->SetValue(campos.FieldByName(c)->Value());
        campo.ExecSQL();
    }
}

}  // namespace

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Copia_Config_Boleto");
    SetCaption("Copiar Configuração do Boleto de um Banco para Outro");
    B_OK->SetCaption("&OK");
    B_Cancela->SetCaption("&Cancela");
    Edit_BancoOrigem = NovoComponente<TEdit>(this, this, "Edit_BancoOrigem");
    Edit_BancoOrigem->SetReadOnly(true);
    Edit_TipoCodBar = NovoComponente<TEdit>(this, this, "Edit_TipoCodBar");
    Edit_TipoCodBar->SetReadOnly(true);
    Edit_BancoDestino = NovoComponente<TEdit>(this, this, "Edit_BancoDestino");
    Edit_BancoDestino->SetTabStop(true);
    Edit_BancoDestino->OnExit = [this](TObject* s) { Edit_BancoDestinoExit(s); };
    Edit_BancoDestino->OnKeyPress = [](TObject*, char32_t& k) {
        if (!((k >= U'0' && k <= U'9') || k == 8 || k == 13 || k == 27)) k = 0;
    };
    SB_BancoDestino = NovoComponente<TSpeedButton>(this, this, "SB_BancoDestino");
    SB_BancoDestino->OnClick = [this](TObject* s) { SB_BancoDestinoClick(s); };
    Edit_BancoDestino->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F3) {
            Key = 0;
            SB_BancoDestino->Click();
        }
    };
    Label_NomeBancoDestino = NovoComponente<TLabel>(this, this, "Label_NomeBancoDestino");
    vs::banking::Rotula(this, this, {{"Label_BancoOrigem", "Banco Origem", Edit_BancoOrigem},
                                     {"Label_TipoCodBar", "Tipo CodBar", Edit_TipoCodBar},
                                     {"Label_BancoDestino", "Banco Destino", Edit_BancoDestino}});
}

void TF_Copia_Config_Boleto::Edit_BancoDestinoExit(TObject*) {
    long codigo = CodigoDigitado(Edit_BancoDestino->Text());
    if (codigo == 0) {
        Label_NomeBancoDestino->SetCaption("");
        return;
    }
    Variant nome = BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", Variant(static_cast<int64_t>(codigo)));
    Label_NomeBancoDestino->SetCaption(nome.IsNull() ? "" : nome.AsString());
}

void TF_Copia_Config_Boleto::SB_BancoDestinoClick(TObject*) {
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.Clear();
    F_PesquisaGlobal->Query->SQL.Add(
        "/*PRG #3564*/ SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO WHERE NOME LIKE :WordSearch");
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Variant codigo = F_PesquisaGlobal->Open();
    if (codigo.IsNull()) return;
    Edit_BancoDestino->SetText(codigo.AsString());
    Edit_BancoDestinoExit(Edit_BancoDestino);
}

void TF_Copia_Config_Boleto::B_OKClick(TObject* Sender) {
    long destino = CodigoDigitado(Edit_BancoDestino->Text());
    Variant existe = destino == 0 ? Variant::Null()
                                  : BuscaValor("KODRU_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO", "",
                                               Variant(static_cast<int64_t>(destino)));
    if (existe.IsNull()) {
        Aviso("Banco Destino informado (" + Edit_BancoDestino->Text() + ") não encontrado !\nInforme um Banco válido!");
        return;
    }
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        CopiaTipo(Variant(idTipoCodBarOrigem), Variant(static_cast<int64_t>(destino)));
        db->Commit();
    } catch (const Exception& e) {
        if (db->InTransaction()) db->Rollback();
        Aviso("Problemas ao Copiar Tipo. Processo Cancelado!\n\n" + e.Message);
        return;
    }
    TFilter::B_OKClick(Sender);
}
