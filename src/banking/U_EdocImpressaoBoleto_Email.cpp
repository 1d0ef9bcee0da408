// The issuing form's e-mail notice: the boleto PDF queued for the customer's financial contacts
// with the company's template; configuration gaps told in the e-document manager's log.
#include <filesystem>

#include "platform/rtl/SysUtils.h"
#include "src/banking/BancoTelas.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_Notify.h"

namespace {

// The log of the open e-document manager, or none.
std::function<void(const std::string&, TColor)> LogGerenciador() {
    // The first screen that both exists and has a log wins, TelaEdocBoleto before
    // TelaEdocNativoBoleto. With neither, the empty function returned tests as false, and callers
    // use that to pick another way to tell the user.
    TTelaEdocBoleto e = TelaEdocBoleto();
    if (e.Existe && e.Log) return e.Log;
    TTelaEdocBoleto n = TelaEdocNativoBoleto();
    if (n.Existe && n.Log) return n.Log;
    return {};
}

}  // namespace

// Joins the first column of the rows with semicolons, skipping nulls: rows A, null, B give "A;B".
// An entity without addresses gives an empty string, which GerarNotificacaoEnvioBoleto treats as a
// missing recipient.
std::string TF_eDocImpressaoBoleto::EmailsFinanceirosEntidade(const Variant& IdEntidade) {
    qryEntidade->Close();
    qryEntidade->ParamByName("id_entidade")->SetValue(IdEntidade);
    qryEntidade->Open();
    std::string r;
    for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next()) {
        if (qryEntidade->Fields[0]->IsNull()) continue;
        r += (r.empty() ? "" : ";") + qryEntidade->Fields[0]->AsString();
    }
    qryEntidade->Close();
    return r;
}

// The empty path makes the full overload fetch the file through carregarBoleto.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(const Variant& SequencialTitulo, bool Enviar) {
    return GerarNotificacaoEnvioBoleto(SequencialTitulo, "", Enviar);
}

// True does not always mean that a notice went out: it also covers Enviar being false, a company
// that does not send boletos by e-mail, and missing notification parameters. False means that the
// sender or the recipient is missing, or is the result of notificar.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(const Variant& SequencialTitulo, const std::string& Caminho,
                                                         bool Enviar) {
    if (!Enviar) return true;
    {
        // Looks for the title together with the parameters of its own company. No row means that
        // sending is not switched on there, which is a normal end and not a failure.
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT 1 FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.PARAMETROS P WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQ "
                      "AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA AND P.ENVIAR_EMAIL_BOLETO = 1");
        q.ParamByName("SEQ")->SetValue(SequencialTitulo);
        q.Open();
        if (q.IsEmpty()) return true;
    }
    qryDadosEmail->Close();
    qryDadosEmail->ParamByName("SEQUENCIAL_TITULO_RECEBER")->SetValue(SequencialTitulo);
    qryDadosEmail->Open();
    // Reads from the current row of qryDadosEmail at each call, with null as an empty string. The
    // query must therefore stay open until the last use, in the sender checks near the end.
    auto c = [&](const char* n) {
        TField* f = qryDadosEmail->FieldByName(n);
        return f->IsNull() ? std::string() : f->AsString();
    };
    const auto log = LogGerenciador();
    if (qryDadosEmail->IsEmpty()) {
        const std::string t = "Esta empresa não está com parâmetros de Notificação configurados.";
        // The log comes first, so an open manager is not interrupted by a dialog. Without a log, a
        // call made from the receivable title screen gets an exception, and other calls get a
        // message. Only the exception keeps the method from returning true.
        if (log)
            log(t, clRed);
        else if (ImpressaoBoletoPelaTelaTituloReceber)
            throw Exception("ATENÇÃO! " + t);
        else
            vs::banking::Aviso("ATENÇÃO! " + t);
        return true;
    }
    const std::string destinatarios = EmailsFinanceirosEntidade(qryDadosEmail->FieldByName("ID_ENTIDADE")->Value());

    // This pointer stays the owner of the notice. The list handed to notificar further down only
    // borrows it, as a TStringList does not free its objects by default.
    std::unique_ptr<TNotificacoes> n(new TNotificacoes);
    n->chave = SequencialTitulo;
    n->tabela = std::string("KODRU_FIN.TITULO_RECEBER");
    n->remetente = c("REMETENTE_DEFAULT");
    n->destinatario = destinatarios;
    n->assunto = c("ASSUNTO");
    n->mensagem = c("MENSAGEM");
    n->nome = c("RAZAO_SOCIAL");
    n->codigoEmpresa = qryDadosEmail->FieldByName("CODIGO_EMPRESA")->Value();
    n->idProcesso = qryDadosEmail->FieldByName("ID_PROCESSO_NOTIFICACAO")->Value();
    n->Entidade->idEntidade = qryDadosEmail->FieldByName("ID_ENTIDADE")->Value();
    // Placeholders of the template and their values. The tags for overdue, upcoming and open
    // titles and for the credit limit are registered with an empty string, because this method
    // computes none of those figures.
    const std::pair<const char*, std::string> tags[] = {
        {"<EMPRESA_CNPJ>", c("EMPRESA_CNPJ")},
        {"<EMPRESA_RAZAO_SOCIAL>", c("EMPRESA_RAZAO_SOCIAL")},
        {"<EMPRESA_ENDERECO>", c("EMPRESA_ENDERECO")},
        {"<EMPRESA_CEP>", c("EMPRESA_CEP")},
        {"<EMPRESA_UF>", c("EMPRESA_UF")},
        {"<EMPRESA_CIDADE>", c("EMPRESA_CIDADE")},
        {"<CLIENTE_CNPJ>", c("CLIENTE_CNPJ")},
        {"<CLIENTE_RAZAO_SOCIAL>", c("RAZAO_SOCIAL")},
        {"<CLIENTE_LISTA_ATRASADOS>", ""},
        {"<CLIENTE_TOTAL_ATRASADOS>", ""},
        {"<CLIENTE_LISTA_VENCER>", ""},
        {"<CLIENTE_TOTAL_VENCER>", ""},
        {"<CLIENTE_LISTA_ABERTOS>", ""},
        {"<CLIENTE_TOTAL_ABERTOS>", ""},
        {"<CLIENTE_LIMITE_CREDITO>", ""},
        {"<CLIENTE_SALDO_LIMITE_CREDITO>", ""},
        {"<TITULO_DATA_VENCIMENTO>", c("DATA_VENCIMENTO")},
        {"<TITULO_NUMERO_NOTA>", c("NOTA_SAIDA")},
    };
    for (const auto& [tag, valor] : tags) n->Entidade->adicionarTag(Variant(std::string(tag)), Variant(valor));

    // Created without an owner, so the deleter has to free it. It is needed already for the
    // attachment, whose size it formats.
    std::unique_ptr<TF_Notify, TComponentFree> notify(Create<TF_Notify>(nullptr));
    const std::string arquivo = Caminho.empty() ? carregarBoleto(SequencialTitulo) : Caminho;
    // When carregarBoleto finds no file, the notice goes on without attachment and without the
    // <LISTA_ANEXO> tag.
    if (!arquivo.empty()) {
        auto* a = new TAnexo;
        a->nomeArquivo = std::filesystem::path(arquivo).filename().string();
        a->caminhoArquivo = arquivo;
        a->tamanhoArquivo = notify->getTamanhoArquivoFormatado(arquivo);
        n->ListaAnexos->AddObject(a->nomeArquivo, a);
        n->Entidade->adicionarTag(Variant(std::string("<LISTA_ANEXO>")), Variant(a->nomeArquivo));
    }
    // Both ends are trimmed, so an address made only of blanks counts as missing and falls through
    // to the messages below.
    if (!Trim(destinatarios).empty() && !Trim(c("REMETENTE_DEFAULT")).empty()) {
        TStringList lista;
        // The title's number as text is the entry's key, and the notice travels as its object.
        lista.AddObject(FloatToStr(SequencialTitulo.AsFloat()), n.get());
        return notify->notificar(&lista);
    }
    // Every title whose notice cannot go is told, with its NF-e, and counts as a failure.
    TQuery nf(nullptr);
    nf.DatabaseName = "Data_Base";
    // Needed only for the wording of the messages. It looks for an authorised path from the title
    // through its outgoing invoice to the NF-e by the two SITUACAO filters, and just the first row
    // is used.
    nf.SQL.SetText("SELECT NF.NUMERO_DOCUMENTO, NF.SERIE FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA NS, "
                   "KODRU_NFE.NOTA_FISCAL NF WHERE R.SEQUENCIAL_TITULO_RECEBER = :SEQ AND NS.SEQUENCIAL_NOTA_SAIDA = "
                   "R.SEQUENCIAL_NOTA_SAIDA AND NS.SITUACAO = 'I' AND NF.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
                   "AND NF.SITUACAO = 'A'");
    nf.ParamByName("SEQ")->SetValue(SequencialTitulo);
    nf.Open();
    // A title with no matching NF-e still gets its message, with number and series left blank.
    const std::string numero = nf.IsEmpty() || nf.Fields[0]->IsNull() ? "" : nf.Fields[0]->AsString();
    const std::string serie = nf.IsEmpty() || nf.Fields[1]->IsNull() ? "" : nf.Fields[1]->AsString();
    // Sender and recipient are tested apart, so one title can produce two messages.
    std::vector<std::string> faltas;
    if (Trim(c("REMETENTE_DEFAULT")).empty())
        faltas.push_back("É necessário informar o email do remetente(Processo Notificação 1) para a NFe " + numero + " série " + serie);
    if (Trim(destinatarios).empty())
        faltas.push_back("É necessário informar o email do destinatário(Grupo Financeiro dos emails da Entidade) para a NFe " +
                         numero + " série " + serie);
    for (const auto& f : faltas) {
        if (log)
            log(f, clRed);
        else
            vs::banking::Aviso(f);
    }
    return false;
}
