/*
 * Runs a tty as a port object and feeds its input to attached packet splitters. The settings are
 * plain fields that reach the device in Open, which builds a termios record from them and keeps
 * the descriptor in fd_; changing a field on an open port has no effect until it is closed and
 * opened again. Poll drains the descriptor and gives the same bytes to the attached packets, whose
 * HandleData collects them and fires OnPacket. Port and packets hold plain pointers to each other,
 * so both destructors undo the link. The setup dialog edits the same fields.
 */
#include "platform/os/SerialPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

// B0 stands for "not supported": 14400, for example, has no case and gives B0. Open must refuse it
// before touching the device, because to termios B0 means hang up the line.
speed_t Velocidade(int baud) {
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// Reads errno, so it must run before any other system call, close included, can overwrite the
// reason.
std::string Erro(const std::string& o, const std::string& porta) {
    return o + " " + porta + ": " + std::strerror(errno);
}

}  // namespace

TComPort::TComPort(TComponent* AOwner) : TComponent(AOwner) {}

// Close comes first, so OnConnectionChange can still fire here for an open port. Clearing port_
// then keeps a packet that outlives the port from calling Detach on a destroyed object.
TComPort::~TComPort() {
    Close();
    for (auto* p : packets_) p->port_ = nullptr;
}

void TComPort::SetFlowControl(TFlowControl Flow) {
    switch (Flow) {
        case TFlowControl::fcNone:
            OutCTSFlow = OutDSRFlow = XonXoffOut = XonXoffIn = false;
            RTSHandshake = false;
            break;
        case TFlowControl::fcHardware:
            OutCTSFlow = true;
            OutDSRFlow = XonXoffOut = XonXoffIn = false;
            RTSHandshake = true;
            break;
        case TFlowControl::fcSoftware:
            OutCTSFlow = OutDSRFlow = false;
            RTSHandshake = false;
            XonXoffOut = XonXoffIn = true;
            break;
        case TFlowControl::fcCustom: break;
    }
}

// A preset is reported only when all five flags match it exactly. OutCTSFlow without RTSHandshake
// is therefore fcCustom, although MontaTermios turns on CRTSCTS for either of them.
TFlowControl TComPort::FlowControl() const {
    if (!OutCTSFlow && !OutDSRFlow && !XonXoffOut && !XonXoffIn && !RTSHandshake) return TFlowControl::fcNone;
    if (OutCTSFlow && RTSHandshake && !OutDSRFlow && !XonXoffOut && !XonXoffIn) return TFlowControl::fcHardware;
    if (!OutCTSFlow && !OutDSRFlow && !RTSHandshake && XonXoffOut && XonXoffIn) return TFlowControl::fcSoftware;
    return TFlowControl::fcCustom;
}

// COM numbers count from 1 and ttyS from 0: "COM2" gives /dev/ttyS1, and "COM0" is held at
// /dev/ttyS0. Only all upper or all lower case followed by nothing but digits is translated;
// "Com2" or "COM1a" comes back unchanged as a path.
std::string TComPort::DevicePath() const {
    std::string p = Port;
    if (p.size() > 3 && (p.compare(0, 3, "COM") == 0 || p.compare(0, 3, "com") == 0) &&
        std::all_of(p.begin() + 3, p.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int n = std::stoi(p.substr(3));
        return "/dev/ttyS" + std::to_string(n > 0 ? n - 1 : 0);
    }
    return p;
}

// cfmakeraw goes first because it sets size and parity bits of its own, which the lines after it
// replace with the port's settings.
void TComPort::MontaTermios(termios& t) const {
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem's carrier line, so a three-wire cable works; CREAD turns the
    // receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    // The size is a bit field, not separate flags. Raw mode leaves CS8, and adding CS7 to it
    // without clearing the mask would still read as CS8.
    t.c_cflag &= ~CSIZE;
    switch (DataBits) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
    }
    // 1.5 stop bits exist only with 5 data bits, where the line driver gives them for CSTOPB.
    if (StopBits == TStopBits::sbOneStopBit) t.c_cflag &= ~CSTOPB;
    else t.c_cflag |= CSTOPB;
    // CMSPAR makes the parity bit constant: with PARODD it is mark, without it space. Clearing all
    // three first keeps a parity left on the device from mixing in.
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (Parity) {
        case TParityBits::prNone: break;
        case TParityBits::prOdd: t.c_cflag |= PARENB | PARODD; break;
        case TParityBits::prEven: t.c_cflag |= PARENB; break;
        case TParityBits::prMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case TParityBits::prSpace: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (OutCTSFlow || RTSHandshake) t.c_cflag |= CRTSCTS;
    else t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (XonXoffOut) t.c_iflag |= IXON;
    if (XonXoffIn) t.c_iflag |= IXOFF;
    // With both at 0 a read returns at once with whatever is waiting, which is what lets Poll stop
    // instead of blocking.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t vel = Velocidade(BaudRate);
    ::cfsetispeed(&t, vel);
    ::cfsetospeed(&t, vel);
}

// On an open port this returns without applying changed settings. After a failure the descriptor
// is closed and fd_ is still -1, so Open can be tried again.
void TComPort::Open() {
    if (Connected()) return;
    std::string dev = DevicePath();
    speed_t vel = Velocidade(BaudRate);
    if (vel == B0) throw EComPort("Velocidade não suportada: " + std::to_string(BaudRate));
    // O_NOCTTY keeps the line from becoming the process's controlling terminal, O_NONBLOCK keeps
    // open from waiting for a carrier, and O_CLOEXEC keeps programs started later from inheriting
    // the port.
    int fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw EComPort(Erro("Não foi possível abrir", dev));
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        // The message is built before close, which may change errno.
        std::string m = Erro("Não é uma porta serial:", dev);
        ::close(fd);
        throw EComPort(m);
    }
    MontaTermios(t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        std::string m = Erro("Não foi possível configurar", dev);
        ::close(fd);
        throw EComPort(m);
    }
    // Set only once the line is configured, so Connected() is never true for a half-prepared port.
    fd_ = fd;
    // Bytes left from an earlier connection must not be joined to the first ones of this one.
    for (auto* p : packets_) p->ResetBuffer();
    if (OnConnectionChange) OnConnectionChange(this, true);
}

void TComPort::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Cleared before the event, so the handler sees Connected() false and a nested Close returns
    // at once.
    fd_ = -1;
    if (OnConnectionChange) OnConnectionChange(this, false);
}

// write may take only part of the text: if 60 of 100 bytes are accepted, the next turn starts at
// offset 60. An exception midway does not take back the bytes already accepted.
void TComPort::WriteStr(const std::string& Text) {
    if (!Connected()) throw EComPort("Porta fechada: " + Port);
    std::size_t feito = 0;
    while (feito < Text.size()) {
        ssize_t n = ::write(fd_, Text.data() + feito, Text.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EComPort(Erro("Falha ao escrever em", DevicePath()));
        }
        feito += static_cast<std::size_t>(n);
    }
}

// All waiting input is gathered before any packet sees it, so the descriptor is no longer in use
// when a handler closes the port.
int TComPort::Poll() {
    if (!Connected()) return 0;
    std::string lido;
    char buf[512];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            lido.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // nothing more waiting (EAGAIN), or the other side hung up
    }
    if (!lido.empty()) {
        // a handler may close the port or free a packet; walk a copy
        auto pacotes = packets_;
        // The live list is searched again before each call. A copied pointer whose packet has gone
        // is only compared, never followed.
        for (auto* p : pacotes)
            if (std::find(packets_.begin(), packets_.end(), p) != packets_.end()) p->HandleData(lido);
    }
    return static_cast<int>(lido.size());
}

// A second Attach of the same packet is ignored; otherwise it would receive all input twice.
void TComPort::Attach(TComDataPacket* p) {
    if (std::find(packets_.begin(), packets_.end(), p) == packets_.end()) packets_.push_back(p);
}

void TComPort::Detach(TComDataPacket* p) { packets_.erase(std::remove(packets_.begin(), packets_.end(), p), packets_.end()); }


// ---- setup dialog

namespace {

// The constructor builds the controls and leaves pointers to them for ShowSetupDialog, which loads
// them and reads them back. The buttons carry modal results, so they need no click handlers.
class TComPortSetup : public TForm {
public:
    explicit TComPortSetup(TComponent* AOwner) : TForm(AOwner) {
        SetName("ComSetupFrm");
        SetCaption("Configuração da Porta");
        // Each field follows its caption: the dialog is laid out in the order its controls are made.
        auto rotulo = [this](const char* texto) {
            auto* l = Create<TLabel>(this);
            l->SetParent(this);
            l->SetCaption(texto);
        };
        auto edit = [this](const char* nome) {
            auto* e = Create<TEdit>(this);
            e->SetName(nome);
            e->SetParent(this);
            return e;
        };
        auto combo = [this](const char* nome, std::initializer_list<const char*> itens) {
            auto* c = Create<TComboBox>(this);
            c->SetName(nome);
            c->SetParent(this);
            c->SetStyle(csDropDownList);
            for (const char* i : itens) c->Items()->Add(i);
            return c;
        };
        // The items stand in the order of their settings' values: they are read back by position.
        rotulo("Porta");
        Porta = edit("Combo1");
        rotulo("Velocidade");
        Velocidade = edit("Combo2");
        rotulo("Bits de dados");
        BitsDados = combo("Combo3", {"5", "6", "7", "8"});
        rotulo("Bits de parada");
        BitsParada = combo("Combo4", {"1", "1,5", "2"});
        rotulo("Paridade");
        Paridade = combo("Combo5", {"Nenhuma", "Ímpar", "Par", "Marca", "Espaço"});
        rotulo("Controle de fluxo");
        // This order is not that of TFlowControl; kFluxos in ShowSetupDialog translates it and
        // must change along with it.
        Fluxo = combo("Combo6", {"Hardware", "Software", "Nenhum", "Personalizado"});
        Ok = Create<TButton>(this);
        Ok->SetName("Button1");
        Ok->SetParent(this);
        Ok->SetCaption("OK");
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        Cancela = Create<TButton>(this);
        Cancela->SetName("Button2");
        Cancela->SetParent(this);
        Cancela->SetCaption("Cancelar");
        Cancela->SetCancel(true);
        Cancela->SetModalResult(mrCancel);
    }
    TEdit *Porta, *Velocidade;
    TComboBox *BitsDados, *BitsParada, *Paridade, *Fluxo;
    TButton *Ok, *Cancela;
};

}  // namespace

// The fields change only when the dialog ends with mrOk. An open port is not reconfigured by it.
bool TComPort::ShowSetupDialog() {
    auto* f = Create<TComPortSetup>(nullptr);
    f->Porta->SetText(Port);
    f->Velocidade->SetText(std::to_string(BaudRate));
    // Position 0 is 5 bits, so 8 selects item 3; the clamp keeps an out-of-range setting on an
    // existing item.
    f->BitsDados->SetItemIndex(std::clamp(DataBits, 5, 8) - 5);
    f->BitsParada->SetItemIndex(static_cast<int>(StopBits));
    f->Paridade->SetItemIndex(static_cast<int>(Parity));
    static const TFlowControl kFluxos[] = {TFlowControl::fcHardware, TFlowControl::fcSoftware, TFlowControl::fcNone,
                                           TFlowControl::fcCustom};
    TFlowControl atual = FlowControl();
    for (int i = 0; i < 4; ++i)
        if (kFluxos[i] == atual) f->Fluxo->SetItemIndex(i);
    bool ok = false;
    try {
        ok = f->ShowModal() == mrOk;
        if (ok) {
            Port = Trim(f->Porta->Text());
            // Text that is not an integer keeps the present speed. Whether a number is a supported
            // rate is decided later, in Open.
            BaudRate = StrToIntDef(Trim(f->Velocidade->Text()), BaudRate);
            // An index of -1 means nothing is selected, and the setting stays as it was; the same
            // holds for the lists below.
            if (f->BitsDados->ItemIndex() >= 0) DataBits = f->BitsDados->ItemIndex() + 5;
            if (f->BitsParada->ItemIndex() >= 0) StopBits = static_cast<TStopBits>(f->BitsParada->ItemIndex());
            if (f->Paridade->ItemIndex() >= 0) Parity = static_cast<TParityBits>(f->Paridade->ItemIndex());
            // Item 2 gives fcNone and clears the flags; the last item gives fcCustom, which leaves
            // them untouched.
            if (f->Fluxo->ItemIndex() >= 0) SetFlowControl(kFluxos[f->Fluxo->ItemIndex()]);
        }
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
    return ok;
}

// ---- packets

TComDataPacket::TComDataPacket(TComponent* AOwner) : TComponent(AOwner) {}

TComDataPacket::~TComDataPacket() {
    if (port_) port_->Detach(this);
}

// Passing null just detaches. A new port starts with an empty buffer, while setting the same port
// again keeps a partly received packet.
void TComDataPacket::SetComPort(TComPort* Port) {
    if (port_ == Port) return;
    if (port_) port_->Detach(this);
    port_ = Port;
    buffer_.clear();
    if (port_) port_->Attach(this);
}


namespace {
// "de" must not lie beyond the end of s, since it becomes an iterator offset; HandleData passes 0
// or the length of a start string already found at the front.
std::size_t Procura(const std::string& s, const std::string& alvo, std::size_t de, bool semCaixa) {
    if (!semCaixa) return s.find(alvo, de);
    auto it = std::search(s.begin() + static_cast<std::ptrdiff_t>(de), s.end(), alvo.begin(), alvo.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
    return it == s.end() ? std::string::npos : static_cast<std::size_t>(it - s.begin());
}
}  // namespace

// With start "#" and stop ";", the input "x#12" loses the "x" and waits; "3;#4" then completes
// "#123;", fires "123" and leaves "#4" for the next call. The loop is needed because one read may
// hold several packets.
void TComDataPacket::HandleData(const std::string& Data) {
    buffer_ += Data;
    for (;;) {
        if (!StartString.empty()) {
            std::size_t i = Procura(buffer_, StartString, 0, CaseInsensitive);
            // Up to one byte less than the start string is kept, as it may be cut between two
            // reads: for "ABC", a buffer of "xxAB" shrinks to "AB".
            if (i == std::string::npos) {
                // keep only what could still begin a start string
                if (buffer_.size() >= StartString.size()) buffer_.erase(0, buffer_.size() - StartString.size() + 1);
                return;
            }
            buffer_.erase(0, i);
        }
        std::size_t corpo = StartString.size();
        std::string pacote;
        if (!StopString.empty()) {
            // Searching after the start string lets both markers be the same text without the
            // start matching as its own stop.
            std::size_t f = Procura(buffer_, StopString, corpo, CaseInsensitive);
            if (f == std::string::npos) return;
            pacote = buffer_.substr(corpo, f - corpo);
            buffer_.erase(0, f + StopString.size());
        } else if (Size > 0) {
            // Size counts the body alone: start "#" with Size 4 waits for 5 bytes.
            if (buffer_.size() < corpo + static_cast<std::size_t>(Size)) return;
            pacote = buffer_.substr(corpo, static_cast<std::size_t>(Size));
            buffer_.erase(0, corpo + static_cast<std::size_t>(Size));
        } else {
            // With neither stop string nor size, whatever has arrived is the packet, so its limits
            // follow the calls to Poll.
            pacote = buffer_.substr(corpo);
            buffer_.clear();
            if (OnPacket && !pacote.empty()) OnPacket(this, pacote);
            return;
        }
        // The packet has already left the buffer, so a handler that calls ResetBuffer drops only
        // what follows it. An empty body, as in "#;", is reported too.
        if (OnPacket) OnPacket(this, pacote);
    }
}
