#pragma once
// Serial ports as the serial-port component pack offers them to a form: a port (name, speed,
// data bits, stop bits, parity, flow control, open and close, connected state, its own setup
// dialog) and a packet splitter that cuts what the port receives at a start and a stop string.
// On Linux the port is a tty driven through termios. Nothing reads in the background: the
// owner calls Poll (a form does it from a timer), so every packet event runs on the caller's
// thread. Port names "COM1".."COMn" stand for /dev/ttyS0.. ; any other name is a device path.
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"

struct termios;

enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TFlowControl { fcNone, fcHardware, fcSoftware, fcCustom };

class TComDataPacket;

class TComPort : public TComponent {
public:
    explicit TComPort(TComponent* AOwner);
    ~TComPort() override;

    std::string Port = "COM2";
    int BaudRate = 9600;  // 2400 ... 38400 and the other standard rates
    int DataBits = 8;     // 5 ... 8
    TStopBits StopBits = TStopBits::sbOneStopBit;
    TParityBits Parity = TParityBits::prNone;
    // Flow settings; SetFlowControl sets them together, fcCustom is whatever they hold.
    bool OutCTSFlow = true;
    bool OutDSRFlow = false;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    bool DTREnabled = false;
    bool RTSHandshake = true;
    bool TriggersOnRxChar = false;
    void SetFlowControl(TFlowControl Flow);
    TFlowControl FlowControl() const;

    // Opens the device with the settings; raises EComPort when it cannot.
    void Open();
    void Close();
    bool Connected() const { return fd_ >= 0; }
    // The line settings of the port on a termios record read from the device.
    void MontaTermios(termios& t) const;
    // Device path the port name stands for.
    std::string DevicePath() const;

    void WriteStr(const std::string& Text);
    // Reads what waits on the port (never blocks) and hands it to the packets; answers the
    // number of bytes read.
    int Poll();
    // The pack's own settings dialog (a modal form through the UI driver); true when confirmed.
    bool ShowSetupDialog();

    std::function<void(TObject* Sender, bool Connected)> OnConnectionChange;

private:
    friend class TComDataPacket;
    void Attach(TComDataPacket* p);
    void Detach(TComDataPacket* p);
    int fd_ = -1;
    std::vector<TComDataPacket*> packets_;
};

VS_RTL_EXCEPTION(EComPort, Exception);

class TComDataPacket : public TComponent {
public:
    explicit TComDataPacket(TComponent* AOwner);
    ~TComDataPacket() override;

    TComPort* ComPort() const { return port_; }
    void SetComPort(TComPort* Port);
    std::string StartString;
    std::string StopString;
    int Size = 0;  // a packet of fixed size when above 0 and no stop string
    bool CaseInsensitive = false;
    std::function<void(TObject* Sender, const std::string& Str)> OnPacket;

    // What the port received, in the order it came; complete packets fire OnPacket.
    void HandleData(const std::string& Data);
    // Drops a partly received packet.
    void ResetBuffer() { buffer_.clear(); }
    const std::string& Buffer() const { return buffer_; }

private:
    friend class TComPort;
    TComPort* port_ = nullptr;
    std::string buffer_;
};
