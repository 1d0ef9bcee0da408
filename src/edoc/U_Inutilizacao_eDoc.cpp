#include "src/edoc/U_Inutilizacao_eDoc.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/edoc/U_eDocCliente.h"

TInutilizarNFeNativo InutilizarNFeNativo;
TF_Inutilizacao_eDoc* F_Inutilizacao_eDoc = nullptr;

namespace {
double tipoInutilizacao = 0;  // 0 NF-e, 1 NFS-e
std::string ultimoProtocolo, ultimoRetorno;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;
}  // namespace

void setarProtocolo(const std::string& p) { ultimoProtocolo = p; }
void setarRetorno(const std::string& r) { ultimoRetorno = r; }
const std::string& ProtocoloInutilizacao() { return ultimoProtocolo; }
const std::string& RetornoInutilizacao() { return ultimoRetorno; }

namespace inutilizacao {

void validaException(const std::string& Retorno) {
    if (Retorno.find("|102|") != std::string::npos && Retorno.find("EXCEPTION") == std::string::npos &&
        AnsiUpperCase(Retorno).find("REJEICAO") == std::string::npos)
        return;
    std::string resto = Retorno;
    for (int i = 0; i < 2; ++i) {
        const size_t v = resto.find(',');
        if (v == std::string::npos) break;
        resto = resto.substr(v + 1);
    }
    throw Exception(resto);
}

void LeRetorno(const std::string& Retorno, bool cte, std::string& protocolo, std::string& texto) {
    std::string r = SubstituiTexto(SubstituiTexto(Trim(Retorno), "|", " "), ";", " ");
    size_t b = r.find(' ');
    protocolo = r.substr(0, b);
    r = b == std::string::npos ? "" : r.substr(b + 1);
    if (cte) {
        b = r.find(' ');
        r = b == std::string::npos ? "" : r.substr(b + 1);
    } else {
        const size_t v = r.find(',');
        if (v != std::string::npos) r = r.substr(v + 1);
    }
    texto = r;
}

bool AnoValido(const std::string& ano, const std::string& anoAtual) {
    return ano.size() == 2 && SomenteNumeros(ano) == ano && ano <= anoAtual;
}

bool ValidaFaixa(TDataSet& d, bool cte, bool temEmitente) {
    auto vazio = [&](const char* campo) { return !d.Active() || d.FindField(campo) == nullptr || Trim(d.FieldByName(campo)->AsString()).empty(); };
    auto erro = [](const std::string& m, TMsgDlgType t = mtError) {
        MessageDlg(m, t, {mbOK});
        return false;
    };
    if (vazio("NUMERO_INICIAL")) return erro("O Campo faixa inicial deve ser preenchido!");
    if (vazio("NUMERO_FINAL")) return erro("O Campo faixa final deve ser preenchido!");
    if (vazio("SERIE")) return erro("O Campo Série deve ser preenchido!");
    if (cte && !temEmitente) return erro("O Emitente deve ser preenchido!");
    if (d.FieldByName("NUMERO_INICIAL")->AsFloat() > d.FieldByName("NUMERO_FINAL")->AsFloat())
        return erro("O campo faixa inicial não pode ser maior que o campo faixa final!", mtWarning);
    if (vazio("MOTIVO") || Length(d.FieldByName("MOTIVO")->AsString()) < 15)
        return erro("O Campo motivo deve ser preenchido e ter mais de 15 caracteres!");
    return true;
}

}  // namespace inutilizacao

namespace {

template <class C>
C* Cria(TComponent* dono, const char* nome) {
    auto* c = new C(dono);
    c->SetName(nome);
    return c;
}
template <class C>
C* Controle(TComponent* dono, TWinControl* pai, const char* nome) {
    auto* c = Cria<C>(dono, nome);
    c->SetParent(pai);
    return c;
}

std::string AnoDoBanco() {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT TO_CHAR(SYSDATE,'YY') ANO FROM DUAL");
    q->Open();
    return q->FieldByName("ANO")->AsString();
}

}  // namespace

TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_Inutilizacao_eDoc");
    SetCaption("Inutilização");
    B_Grava->SetCaption("&Inutilizar");
    B_Grava->SetHint("Inutiliza faixa de numeração");
    B_Novo->SetVisible(false);

    Q_inutilizacaoEdoc = Cria<TQuery>(this, "Q_inutilizacaoEdoc");
    Q_inutilizacaoEdoc->DatabaseName = "Data_Base";
    Q_inutilizacaoEdoc->CachedUpdates = true;
    Q_inutilizacaoEdoc->SQL.SetText(
        "SELECT /*9037*/ ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, SUBSTR(MOTIVO,1,60) MOTIVO,"
        " CODIGO_EMPRESA, NUMERO_PROTOCOLO, INDICADOR_OPERACAO\n"
        "  FROM KODRU_MAT.INUTILIZACAO_NFE WHERE ID_INUTILIZACAO_NFE = :ID_INUTILIZACAO_NFE");
    UpdateSQL1 = Cria<TUpdateSQL>(this, "UpdateSQL1");
    UpdateSQL1->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,"
        " USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, INDICADOR_OPERACAO)\n"
        "VALUES (:ID_INUTILIZACAO_NFE, :SERIE, :NUMERO_INICIAL, :NUMERO_FINAL, SYSDATE, USER, :MOTIVO, :CODIGO_EMPRESA,"
        " :NUMERO_PROTOCOLO, :INDICADOR_OPERACAO)");
    Q_inutilizacaoEdoc->SetUpdateObject(UpdateSQL1);
    Q_inutilizacaoEdoc->OnNewRecord = [this](TDataSet* d) { NovoRegistroInutilizacao(d); };
    DS_inutilizacaoEdoc = Cria<TDataSource>(this, "DS_inutilizacaoEdoc");
    DS_inutilizacaoEdoc->SetDataSet(Q_inutilizacaoEdoc);

    Q_Inutilizacoes = Cria<TQuery>(this, "Q_Inutilizacoes");
    Q_Inutilizacoes->DatabaseName = "Data_Base";
    Q_Inutilizacoes->SQL.SetText(
        "SELECT I.ID_INUTILIZACAO_NFE, I.SERIE, I.NUMERO_INICIAL, I.NUMERO_FINAL, SUBSTR(I.MOTIVO,1,250) MOTIVO,"
        " I.DATA_CRIACAO, I.NUMERO_PROTOCOLO, I.USUARIO_CRIACAO, I.INDICADOR_OPERACAO, P.MENSAGEIRO\n"
        "  FROM KODRU_MAT.INUTILIZACAO_NFE I, KODRU_NFE.PARAMETROS P\n"
        " WHERE I.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.CODIGO_EMPRESA(+) = I.CODIGO_EMPRESA\n"
        "   AND I.NUMERO_PROTOCOLO IS NOT NULL\n"
        "   AND (:TIPO = 0 OR I.SERIE = (SELECT V.SERIE_NFSE FROM KODRU_VEN.PARAMETROS V WHERE V.CODIGO_EMPRESA = I.CODIGO_EMPRESA))\n"
        " ORDER BY I.DATA_CRIACAO DESC, I.ID_INUTILIZACAO_NFE DESC");
    DS_Inutilizacoes = Cria<TDataSource>(this, "DS_Inutilizacoes");
    DS_Inutilizacoes->SetDataSet(Q_Inutilizacoes);

    auto edita = [this](TDBEdit* e, const char* campo) {
        e->SetDataSource(DS_inutilizacaoEdoc);
        e->SetDataField(campo);
    };
    DBEditSerie = Controle<TDBEdit>(this, this, "DBEditSerie");
    edita(DBEditSerie, "SERIE");
    DBEditFaixaInicial = Controle<TDBEdit>(this, this, "DBEditFaixaInicial");
    edita(DBEditFaixaInicial, "NUMERO_INICIAL");
    DBEditFaixaFinal = Controle<TDBEdit>(this, this, "DBEditFaixaFinal");
    edita(DBEditFaixaFinal, "NUMERO_FINAL");
    DBMemoMotivo = Controle<TDBMemo>(this, this, "DBMemoMotivo");
    DBMemoMotivo->SetDataSource(DS_inutilizacaoEdoc);
    DBMemoMotivo->SetDataField("MOTIVO");
    edtAno = Controle<TEdit>(this, this, "edtAno");
    edtAno->SetMaxLength(2);
    cmbOperacao = Controle<TComboBox>(this, this, "cmbOperacao");
    cmbOperacao->SetStyle(csDropDownList);
    cmbOperacao->Items()->Add("0 - Entrada");
    cmbOperacao->Items()->Add("1 - Saída");
    cmbOperacao->SetItemIndex(1);
    // Only the mouse changes the operation.
    cmbOperacao->OnKeyDown = [](TObject*, unsigned short& Key, TShiftState) { Key = 0; };
    cmbOperacao->OnKeyPress = [](TObject*, char32_t& Key) { Key = 0; };
    const std::pair<const char*, TWinControl*> rotulos[] = {
        {"Série", DBEditSerie}, {"Faixa Inicial", DBEditFaixaInicial}, {"Faixa Final", DBEditFaixaFinal},
        {"Motivo", DBMemoMotivo}, {"Ano", edtAno}, {"Operação", cmbOperacao}};
    for (const auto& [titulo, controle] : rotulos) {
        auto* l = Controle<TLabel>(this, this, ("Label" + controle->Name()).c_str());
        l->SetCaption(titulo);
        l->SetFocusControl(controle);
    }

    DBGrid1 = Controle<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_Inutilizacoes);
    const std::pair<const char*, const char*> colunas[] = {
        {"SERIE", "Série"}, {"NUMERO_INICIAL", "Faixa Inicial"}, {"NUMERO_FINAL", "Faixa Final"}, {"MOTIVO", "Motivo"},
        {"DATA_CRIACAO", "Data"}, {"NUMERO_PROTOCOLO", "Protocolo"}, {"USUARIO_CRIACAO", "Usuário"}, {"INDICADOR_OPERACAO", "Operação"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
}

void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double pnota_servico_eletronica) { tipoInutilizacao = pnota_servico_eletronica; }

void TF_Inutilizacao_eDoc::NovoRegistroInutilizacao(TDataSet* d) {
    d->FieldByName("ID_INUTILIZACAO_NFE")->SetAsFloat(ProximaSequencia("KODRU_MAT.SQ_INUTILIZACAO_NFE"));
    d->FieldByName("INDICADOR_OPERACAO")->SetAsInteger(cmbOperacao->ItemIndex() == 0 ? 0 : 1);
}

void TF_Inutilizacao_eDoc::AbreHistorico() {
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_Inutilizacoes->ParamByName("TIPO")->SetAsFloat(tipoInutilizacao);
    Q_Inutilizacoes->Open();
}

void TF_Inutilizacao_eDoc::ReabreEdicao() {
    Q_inutilizacaoEdoc->Close();
    Q_inutilizacaoEdoc->ParamByName("ID_INUTILIZACAO_NFE")->SetAsFloat(-1);
    Q_inutilizacaoEdoc->Open();
}

void TF_Inutilizacao_eDoc::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    edtAno->SetText(AnoDoBanco());
    AbreHistorico();
    ReabreEdicao();
}

void TF_Inutilizacao_eDoc::B_GravaClick(TObject*) {
    ExecutaOnExit();
    if (Application->MessageBox("Deseja realmente Inutilizar essa faixa de numeração?", "Confirmação",
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    inutiliza();
}

void TF_Inutilizacao_eDoc::inutiliza() {
    TQuery* d = Q_inutilizacaoEdoc;
    if (!inutilizacao::ValidaFaixa(*d, false, true)) return;
    const std::string ano = Trim(edtAno->Text());
    if (!inutilizacao::AnoValido(ano, AnoDoBanco())) {
        MessageDlg("O Ano da faixa deve ter dois dígitos e não pode ser posterior ao ano atual!", mtError, {mbOK});
        return;
    }
    try {
        d->Edit();
        d->FieldByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
        QueryPtr p(new TQuery(nullptr));
        p->DatabaseName = "Data_Base";
        p->SQL.SetText(
            "SELECT P.MENSAGEIRO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA, E.CGC\n"
            "  FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E\n"
            " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
        p->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
        p->Open();
        if (p->IsEmpty()) throw Exception("Parâmetros não cadastrados para empresa " + VarToStr(EmpresaAtual()) + "! Por Favor verifique!");
        const std::string cnpj = SomenteNumeros(p->FieldByName("CGC")->AsString());
        const std::string serie = d->FieldByName("SERIE")->AsString();
        const std::string ini = d->FieldByName("NUMERO_INICIAL")->AsString();
        const std::string fim = d->FieldByName("NUMERO_FINAL")->AsString();
        const std::string motivo = d->FieldByName("MOTIVO")->AsString();
        const bool nfse = tipoInutilizacao == 1;
        if (nfse || p->FieldByName("MENSAGEIRO")->AsString() == "M") {
            TClienteManagerEdoc cliente;
            cliente.Configura(p->FieldByName("EDOC_HOST")->AsString(), p->FieldByName("EDOC_PORTA")->AsString(),
                              p->FieldByName("EDOC_GRUPO")->AsString(), p->FieldByName("EDOC_USUARIO")->AsString(),
                              p->FieldByName("EDOC_SENHA")->AsString(), "", cnpj);
            const std::string retorno =
                cliente.Post(nfse ? "/ManagerAPIWeb/nfse/inutiliza" : "/ManagerAPIWeb/nfe/inutiliza",
                             {{"Grupo", p->FieldByName("EDOC_GRUPO")->AsString()}, {"CNPJ", cnpj}, {"Ano", ano},
                              {"Serie", serie}, {"NFIni", ini}, {"NFFin", fim}, {"Justificativa", motivo}});
            inutilizacao::validaException(retorno);
            std::string protocolo, texto;
            inutilizacao::LeRetorno(retorno, false, protocolo, texto);
            setarProtocolo(protocolo);
            setarRetorno(texto);
            d->FieldByName("NUMERO_PROTOCOLO")->SetAsString(protocolo);
            d->Post();
            d->ApplyUpdates();
            d->CommitUpdates();
            MessageDlg(texto, mtInformation, {mbOK});
            AbreHistorico();
            ReabreEdicao();
            return;
        }
        if (!InutilizarNFeNativo) throw Exception("O gerenciador de e-documentos interno não está disponível nesta instalação.");
        TRetornoManager r = InutilizarNFeNativo(ano, cnpj, "55", serie, ini, fim, motivo);
        MessageDlg(r.codigoRetorno + " - " + r.descricaoRetorno, mtInformation, {mbOK});
        if (r.codigoRetorno != "102") return;
        d->FieldByName("NUMERO_PROTOCOLO")->SetAsString(r.protocolo);
        const double id = d->FieldByName("ID_INUTILIZACAO_NFE")->AsFloat();
        d->Post();
        d->ApplyUpdates();
        d->CommitUpdates();
        try {
            QueryPtr x(new TQuery(nullptr));
            x->DatabaseName = "Data_Base";
            x->SQL.SetText("UPDATE KODRU_MAT.INUTILIZACAO_NFE SET XML = :XML WHERE ID_INUTILIZACAO_NFE = :ID");
            x->ParamByName("XML")->SetAsString(r.XML ? r.XML->Text() : "");
            x->ParamByName("ID")->SetAsFloat(id);
            x->ExecSQL();
        } catch (const std::exception& e) {
            MessageDlg(std::string("Problemas ao setar o XML da inutilizacao!\r") + e.what(), mtError, {mbOK});
        }
        AbreHistorico();
        ReabreEdicao();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlg(std::string("Problemas ao inutilizar faixa de numeração!\r") + e.what(), mtError, {mbOK});
    }
}
