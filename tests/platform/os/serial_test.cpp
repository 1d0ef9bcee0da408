// The serial port on a pseudo-terminal pair: the settings reach the line, what the other end
// writes comes back cut into packets at the stop string, whatever the chunks it arrives in.
#include "platform/os/SerialPort.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Fixture joining a port and a packet cutter to a pseudo-terminal. Tests write to the master end,
// the port opens the slave end by its path, and Poll brings the bytes in, which reach the packet
// object and end up in recebidos through OnPacket.
class PortaSerial : public ::testing::Test {
protected:
    void SetUp() override {
        char nome[256] = {};
        ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
        caminho = nome;
        porta = Create<TComPort>(nullptr);
        porta->Port = caminho;
        pacote = Create<TComDataPacket>(nullptr);
        pacote->SetComPort(porta);
        pacote->StopString = "\r\n";
        pacote->OnPacket = [this](TObject*, const std::string& s) { recebidos.push_back(s); };
    }
    // The packet goes before the port it is attached to, and the port before the terminal beneath
    // it is closed.
    void TearDown() override {
        pacote->Free();
        porta->Free();
        ::close(mestre);
        ::close(escravo);
    }
    void Envia(const std::string& s) { ASSERT_EQ(::write(mestre, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
    // Poll returns 0 while nothing has arrived, so this retries up to 50 times with 2 ms pauses,
    // about 100 ms in all, and stops at the first poll that reads something.
    void Le() {
        ::tcdrain(mestre);
        for (int i = 0; i < 50 && porta->Poll() == 0; ++i) ::usleep(2000);
    }
    // The slave descriptor stays open for the whole test, so the terminal outlives each Close of
    // the port and its settings can be read from this side.
    int mestre = -1, escravo = -1;
    std::string caminho;
    TComPort* porta = nullptr;
    TComDataPacket* pacote = nullptr;
    std::vector<std::string> recebidos;
};

TEST_F(PortaSerial, SettingsReachTheLine) {
    struct Caso {
        int baud, bits;
        TStopBits parada;
        TParityBits paridade;
        speed_t velocidade;
        tcflag_t tamanho;
        bool cstopb, parenb, parodd, cmspar;
    };
    // Termios has no setting for one and a half stop bits, so that row expects CSTOPB as for two.
    // Mark and space parity both need CMSPAR with PARENB; PARODD then tells them apart, set for
    // mark and clear for space.
    const Caso casos[] = {
        {9600, 8, TStopBits::sbOneStopBit, TParityBits::prNone, B9600, CS8, false, false, false, false},
        {2400, 7, TStopBits::sbTwoStopBits, TParityBits::prEven, B2400, CS7, true, true, false, false},
        {19200, 5, TStopBits::sbOne5StopBits, TParityBits::prOdd, B19200, CS5, true, true, true, false},
        {38400, 6, TStopBits::sbOneStopBit, TParityBits::prMark, B38400, CS6, false, true, true, true},
        {4800, 8, TStopBits::sbOneStopBit, TParityBits::prSpace, B4800, CS8, false, true, false, true},
    };
    for (const auto& c : casos) {
        porta->BaudRate = c.baud;
        porta->DataBits = c.bits;
        porta->StopBits = c.parada;
        porta->Parity = c.paridade;
        porta->SetFlowControl(TFlowControl::fcSoftware);
        porta->Open();
        ASSERT_TRUE(porta->Connected());
        // a pseudo-terminal keeps speed, stop bits and flow; size and parity it forces to 8N
        termios t{};
        // Both descriptors refer to the same terminal, so this reads what the port applied when it
        // opened.
        ASSERT_EQ(::tcgetattr(escravo, &t), 0);
        EXPECT_EQ(::cfgetispeed(&t), c.velocidade) << c.baud;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb) << c.baud;
        EXPECT_NE(t.c_iflag & IXON, 0u);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        // Asks the port for the flags it would request, which lets size and parity be checked even
        // though the terminal does not keep them.
        porta->MontaTermios(t);
        EXPECT_EQ(t.c_cflag & CSIZE, c.tamanho) << c.baud;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb) << c.baud;
        EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parenb) << c.baud;
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.parodd) << c.baud;
        EXPECT_EQ((t.c_cflag & CMSPAR) != 0, c.cmspar) << c.baud;
        // Each row needs a fresh Open, which is where the new settings are applied.
        porta->Close();
        EXPECT_FALSE(porta->Connected());
    }
}

TEST_F(PortaSerial, PacketsAreCutAtCrLf) {
    bool ligado = false;
    // The handler refers to a local flag, so the port must be closed before this scope ends.
    porta->OnConnectionChange = [&](TObject*, bool c) { ligado = c; };
    porta->Open();
    EXPECT_TRUE(ligado);
    Envia("34191987000000123450000000000001234567890123\r\n8260");
    Le();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0], "34191987000000123450000000000001234567890123");
    // What follows the stop string waits in the buffer for the next chunk.
    EXPECT_EQ(pacote->Buffer(), "8260");
    Envia("0000\r");
    Le();
    EXPECT_EQ(recebidos.size(), 1u);  // a CR alone ends nothing, the LF after it does
    // The LF completes the pending 82600000, and A and B follow in the same chunk: three more
    // packets, four in all.
    Envia("\nA\r\nB\r\n");
    Le();
    ASSERT_EQ(recebidos.size(), 4u);
    EXPECT_EQ(recebidos[1], "82600000");
    EXPECT_EQ(recebidos[2], "A");
    EXPECT_EQ(recebidos[3], "B");
    porta->Close();
    EXPECT_FALSE(ligado);
    // Polling a closed port reads nothing and does not throw.
    EXPECT_EQ(porta->Poll(), 0);
}

TEST(PacoteSerial, StartStringAndFixedSize) {
    auto* p = Create<TComDataPacket>(nullptr);
    std::vector<std::string> r;
    p->OnPacket = [&](TObject*, const std::string& s) { r.push_back(s); };
    p->StartString = "<";
    p->StopString = ">";
    // Text before the start string is discarded, um is complete, and do waits. The next chunk
    // finishes dois; the spare stop mark and the x yield no packet.
    p->HandleData("lixo<um><do");
    p->HandleData("is>>x");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], "um");
    EXPECT_EQ(r[1], "dois");
    r.clear();
    p->StartString.clear();
    p->StopString.clear();
    p->Size = 3;
    // Clears anything left from the delimited half, which would shift the fixed-size cuts: abcdefg
    // must give abc and def, with g short of a packet.
    p->ResetBuffer();
    p->HandleData("abcdefg");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], "def");
    p->Free();
}

TEST(PortaSerialSemDispositivo, OpeningAMissingPortFails) {
    auto* porta = Create<TComPort>(nullptr);
    porta->Port = "/dev/nao-existe-porta";
    EXPECT_THROW(porta->Open(), EComPort);
    EXPECT_FALSE(porta->Connected());
    // Windows counts serial ports from 1 and Linux from 0, so COM3 is ttyS2.
    porta->Port = "COM3";
    EXPECT_EQ(porta->DevicePath(), "/dev/ttyS2");
    porta->BaudRate = 12345;
    EXPECT_THROW(porta->Open(), EComPort);
    porta->Free();
}

}  // namespace
