// libFuzzer on the web driver's event decoding and the screens behind it: each input is one
// request of the browser ({"events":[...]}), decoded and, when it passes, run on a window of
// the control families (edits, a memo, lists, a check box, radio buttons, pages, a data grid,
// a confirmation, an input box, a modal child) that waits in its modal loop on a thread of its
// own, as a worker's screens do. Ids of the drawn controls are small numbers (events.dict).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/data/MemTable.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/web/WebEvents.h"
#include "platform/ui/web/WebScreen.h"
#include "tests/platform/ui/TestForms.h"

namespace {

class TF_Amostra : public TF_Janela {
public:
    explicit TF_Amostra(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Amostra");
        SetCaption("Amostra");
        auto* pg = Make<TPageControl>(this, this, "pgAmostra");
        auto* ts1 = Make<TTabSheet>(this, nullptr, "tsDados");
        ts1->SetPageControl(pg);
        auto* ts2 = Make<TTabSheet>(this, nullptr, "tsGrade");
        ts2->SetPageControl(pg);
        Make<TEdit>(this, ts1, "edtNome");
        auto* ro = Make<TEdit>(this, ts1, "edtCodigo");
        ro->SetReadOnly(true);
        Make<TMemo>(this, ts1, "mmObs");
        auto* cb = Make<TComboBox>(this, ts1, "cbTipo");
        cb->Items()->Add("Entrada");
        cb->Items()->Add("Saída");
        auto* cl = Make<TComboBox>(this, ts1, "cbLista");
        cl->SetStyle(csDropDownList);
        cl->Items()->Add("A");
        cl->Items()->Add("B");
        auto* lb = Make<TListBox>(this, ts1, "lbItens");
        lb->Items()->Add("um");
        lb->Items()->Add("dois");
        Make<TCheckBox>(this, ts1, "chkAtivo");
        auto* rg = Make<TRadioGroup>(this, ts1, "rgModo");
        rg->Items()->Add("Normal");
        rg->Items()->Add("Contingência");
        auto* soma = Make<TButton>(this, ts1, "B_Soma");
        soma->OnClick = [this](TObject*) { ++cliques; };
        auto* pergunta = Make<TButton>(this, ts1, "B_Pergunta");
        pergunta->OnClick = [](TObject*) { MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo); };
        auto* valor = Make<TButton>(this, ts1, "B_Valor");
        valor->OnClick = [](TObject*) {
            std::string v = "1";
            InputQuery("Quantidade", "Quantos?", v);
        };
        auto* filho = Make<TButton>(this, ts1, "B_Filho");
        filho->OnClick = [this](TObject*) {
            auto* f = Create<TF_Janela>(this);
            f->SetName("F_Filho");
            f->ShowModal();
            f->Release();
        };
        auto* q = Make<TRxMemoryData>(this, nullptr, "Q");
        q->FieldDefs.Add("NUMERO", ftInteger);
        q->FieldDefs.Add("NOME", ftString, 40);
        q->Open();
        for (int i = 1; i <= 30; ++i) q->AppendRecord({i, "item " + std::to_string(i)});
        q->First();
        auto* ds = Make<TDataSource>(this, nullptr, "DS");
        ds->SetDataSet(q);
        auto* grade = Make<TDBGrid>(this, ts2, "Grade");
        grade->SetDataSource(ds);
    }
    int cliques = 0;
};

// Never destroyed: the screens' thread runs until the process ends.
vs::ui::web::IWebWorker* gWorker = nullptr;

// The run ends without tearing down what the screens' thread still uses.
void EndAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vs::ui::web::TWebOptions o;
    o.Folder = (std::filesystem::temp_directory_path() / ("fuzz-events-" + std::to_string(getpid()))).string();
    o.Printers = {"EPSON_LX300"};
    o.Folders = {"/srv/xml/entrada"};
    o.WaitMs = 2000;
    gWorker = vs::ui::web::CreateWebWorker(o).release();
    std::thread([] {
        // the screens' thread: the window is shown again whenever the person closed it
        gWorker->Install();
        auto* form = Create<TF_Amostra>(Application);
        for (;;) form->ShowModal();
    }).detach();
    gWorker->Exchange(R"({"events":[{"t":"hello"}]})");
    std::atexit(EndAtOnce);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string request(reinterpret_cast<const char*>(data), size);
    (void)vs::ui::web::CheckEvents(request);
    gWorker->Exchange(request);
    return 0;
}
