#pragma once
// E-mail notices: the library queues them in KODRU.NOTIFICACAO (attachments in
// KODRU.NOTIFICACAO_ANEXO); a sender outside the library mails the rows whose ENVIADO is 0.
// TF_Notify queues notices built by other modules (notificar) and is also the editor of notices
// to a list of partners.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/MemTable.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form5.h"

class TQuery;

class TTag : public TObject {
public:
    TTag() = default;
    TTag(Variant v, Variant val) : variavel(std::move(v)), valor(std::move(val)) {}
    Variant variavel;  // the placeholder as written in the templates, "<EMPRESA_CNPJ>"
    Variant valor;
};

// A recipient with its placeholder values; it owns its tags.
class TEntidade : public TObject {
public:
    TEntidade();
    ~TEntidade() override;
    TEntidade(const TEntidade&) = delete;
    TEntidade& operator=(const TEntidade&) = delete;

    Variant idEntidade;
    TStringList* ListaTags;  // placeholder text -> TTag

    void adicionarTag(TTag* tag);  // takes the tag over
    void adicionarTag(const Variant& variavel, const Variant& valor);
    // The tags of another recipient, copied.
    void copiarTags(const TEntidade& outra);
};

class TAnexo : public TObject {
public:
    std::string nomeArquivo;
    std::string caminhoArquivo;
    std::string tamanhoArquivo;
    Variant idEntidade = 0;  // 0: with every recipient's notice
};

// One notice. It owns its attachments (ListaAnexos' objects) and its recipient.
class TNotificacoes : public TObject {
public:
    TNotificacoes();
    ~TNotificacoes() override;
    TNotificacoes(const TNotificacoes&) = delete;
    TNotificacoes& operator=(const TNotificacoes&) = delete;

    Variant chave, tabela, remetente, destinatario, assunto, mensagem, nome, codigoEmpresa, idProcesso;
    TStringList* ListaAnexos;  // file name -> TAnexo
    TEntidade* Entidade;
};

std::string FormataTamanhoArquivo(std::int64_t Tamanho);
bool ValidaEmail(const std::string& Email);

class TF_Notify : public TF_Single_Form5 {
public:
    explicit TF_Notify(TComponent* AOwner);
    ~TF_Notify() override;

    TQuery* qryRemetente;
    TComboBox* cbxRemetente;
    TEdit* edtAssunto;
    TSpeedButton* btnAssunto;
    TMemo* mmMensagem;
    TRxMemoryData* mdDestinatarios;  // SELECIONADO, ID_ENTIDADE, CODIGO, RAZAO_SOCIAL, EMAIL
    TDataSource* dsDestinatarios;
    TDBGrid* grdDestinatarios;
    TSpeedButton* btnEmail;
    TPanel* pnlAnexos;
    TListBox* lstAnexos;  // "file<TAB>size" per attachment
    TButton* btnAnexar;
    TButton* btnRemoverAnexo;
    TOpenDialog* OpenDialog1;
    TButton* btnSelecionarTodos;
    TButton* btnDesmarcarTodos;
    TButton* btnInverterSelecao;
    TButton* btnEnviar;

    // Queues every notice of the list (objects: TNotificacoes); true when all of them were
    // stored with all their attachments.
    bool notificar(TStringList* pListaNotificacoes);
    std::string SubstituiVariavelMensagem(TStringList* ListaTags, const std::string& mensagemOriginal);
    std::string getTamanhoArquivoFormatado(const std::string& Caminho);
    std::int64_t TamanhoArquivoBytes(const std::string& Caminho);

    // ListaEntidade: id_entidade as text -> TEntidade (the caller's, not taken over).
    void gerenciarNotificacoes(const std::string& tabela, TStringList* ListaEntidade, bool vExibiListaAnexos,
                               const Variant& vCodigoEmpresa, int idTipoProcesso);
    void adicionarAnexo(const TAnexo& anexo, const Variant& idEntidade);
    void removerAnexo(const std::string& nomeArquivo);

    void btnAnexarClick(TObject* Sender);
    void btnRemoverAnexoClick(TObject* Sender);
    void lstAnexosDblClick(TObject* Sender);
    void btnSelecionarTodosClick(TObject* Sender);
    void btnDesmarcarTodosClick(TObject* Sender);
    void btnInverterSelecaoClick(TObject* Sender);
    void btnEnviarClick(TObject* Sender);
    void btnEmailClick(TObject* Sender);
    void btnAssuntoClick(TObject* Sender);

private:
    std::string tabela_;
    Variant codigoEmpresa_;
    int idProcesso_ = 0;
    TStringList* entidades_ = nullptr;  // the caller's
    TStringList anexos_;                // owned TAnexo
    bool validarListaDeEmail(TStringList* lista);
    void GravaEmailsEntidade(TStringList* lista);
    std::string tipoEmailProcesso() const;
    void marcaTodos(int modo);
};
