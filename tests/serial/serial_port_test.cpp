// The serial line over a real pseudo-terminal: how it opens and sets the line up, reads that
// never wait and hand out only what arrived, a write queue that stays bounded when the device
// stops reading, and a device that goes away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

#include "platform/serial/port_setting.h"
#include "platform/serial/serial_port.h"
#include "tests/serial/pty_peer.h"
#include "tests/support/temp_folder.h"
#include "varnel/config.h"

using Serial::SerialPort;
using SerialTest::PtyPeer;

namespace {

// Each test gets a fresh pseudo-terminal and a port already open on it; the ASSERTs in SetUp stop
// the test before its body when either step fails.
class SerialLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.Ok());
        ASSERT_TRUE(port.Open(peer.Path()));
    }
    // Waits until the driver holds count unread bytes from the device.
    bool WaitForQueued(int count) {
        // Polls every 5 ms, 2000 times, so it gives up after about 10 seconds.
        for (int i = 0; i < 2000; ++i) {
            if (port.InputQueued() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    PtyPeer peer;
    SerialPort port;
};

}  // namespace

TEST(SerialPortOpen, FailsCleanlyOnWhatIsNoTerminal) {
    TestSupport::TempFolder folder;
    // Created empty, so the path exists but is not a terminal.
    std::string plainFile = folder / "not-a-tty";
    FILE* f = std::fopen(plainFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case {
        const char* why;
        std::string path;
    } cases[] = {
        {"no such device", "/dev/ttyVarnelNoSuchPort"},
        {"a regular file", plainFile},
        {"no setting", ""},
    };
    // Each failed Open must leave a port that reports an error and whose Read and Write move
    // nothing.
    for (const Case& c : cases) {
        SerialPort port;
        EXPECT_FALSE(port.Open(c.path)) << c.why;
        EXPECT_FALSE(port.IsOpen()) << c.why;
        EXPECT_NE(port.LastError(), 0) << c.why;
        uint8_t buffer[Serial::kReadChunk];
        EXPECT_EQ(port.Read(buffer, sizeof(buffer)), 0) << c.why;
        EXPECT_EQ(port.Write("ABCDE", 5), 0) << c.why;
    }
}

TEST(SerialPortOpen, SetsTheLineRaw38400EightNoneOneAndKeepsItToItself) {
    PtyPeer peer;
    ASSERT_TRUE(peer.Ok());
    // Opened before the port takes the line for itself; the settings are the terminal's, shared.
    int fd = open(peer.Path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.Path()));
    // A second Open on a port that is already open still reports success.
    EXPECT_TRUE(port.Open(peer.Path())) << "open again: already open";
    termios tio;
    // The settings are read through the other descriptor after the port has set them.
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    close(fd);
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u) << "CR and XON bytes reach the plug-ins unchanged";
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // VMIN and VTIME at 0 make each read return at once with whatever is waiting, possibly
    // nothing.
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);

    SerialPort second;
    EXPECT_FALSE(second.Open(peer.Path())) << "one owner per line";
}

TEST_F(SerialLine, ReadsHandOutOnlyWhatArrived) {
    uint8_t buffer[Serial::kReadChunk];
    EXPECT_EQ(port.Read(buffer, sizeof(buffer)), 0) << "nothing waiting";

    peer.Send("K02");
    ASSERT_TRUE(WaitForQueued(3));
    EXPECT_EQ(port.Read(buffer, sizeof(buffer)), 3) << "the bytes that came, not the number asked for";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "K02");

    std::string many;
    for (int i = 0; i < 800; ++i) many += static_cast<char>('A' + i % 26);
    peer.Send(many);
    ASSERT_TRUE(WaitForQueued(800));
    uint8_t big[2000];
    // 800 bytes are queued, but a read returns at most 500 even with room for 2000; the remaining
    // 300 come with the next read.
    EXPECT_EQ(port.Read(big, sizeof(big)), 500) << "at most 500 a read";
    EXPECT_EQ(big[0], 'A');
    EXPECT_EQ(port.Read(big, sizeof(big)), 300);
    // The second read starts at byte 500: 500 % 26 is 6, so it begins with 'G'.
    EXPECT_EQ(big[0], static_cast<uint8_t>('A' + 500 % 26));
    EXPECT_EQ(port.Read(big, sizeof(big)), 0);

    // Every byte value passes, CR, LF, XON and 0x7F included.
    std::string binary = "\r\n\x11\x13\x7f\xb0\x03";
    peer.Send(binary);
    ASSERT_TRUE(WaitForQueued(static_cast<int>(binary.size())));
    ASSERT_EQ(port.Read(buffer, sizeof(buffer)), static_cast<int>(binary.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), binary.size()), binary);
}

TEST_F(SerialLine, WritesReachTheDeviceInOrder) {
    EXPECT_EQ(port.Write("ABCDE", 5), 5);
    EXPECT_EQ(port.Write("F", 1), 1);
    // A zero-length write is accepted and reports 0 bytes.
    EXPECT_EQ(port.Write("G", 0), 0);
    EXPECT_EQ(peer.ReadUntil("ABCDEF"), "ABCDEF");
    // Once the device has read everything, nothing stays queued.
    EXPECT_EQ(port.QueuedBytes(), 0u);
}

TEST_F(SerialLine, QueueStaysBoundedAndDropsTheOldestWholeMessages) {
    // 100-byte numbered messages, far more than the terminal and the queue hold together.
    auto message = [](int n) {
        // Builds message n as exactly 100 bytes: for n = 42 the head is "<00042:", dots fill it to
        // 99 characters and ">" closes it.
        char head[16];
        std::snprintf(head, sizeof(head), "<%05d:", n);
        std::string text = head;
        text.resize(99, '.');
        return text + ">";
    };
    const int total = 2000;
    for (int n = 0; n < total; ++n) {
        EXPECT_EQ(port.Write(message(n).data(), 100), 100);
        // Each write is accepted in full, yet the queue may pass kWriteQueueBytes by at most one
        // message.
        ASSERT_LE(port.QueuedBytes(), Serial::kWriteQueueBytes + 100) << n;
    }
    EXPECT_GT(port.DroppedMessages(), 0u);

    // The device starts reading again: the stream is whole messages in order, ending with the last.
    std::string got;
    // Up to 2000 rounds of about 1 ms, alternating Service on the port with Take on the device,
    // until the last message appears.
    for (int i = 0; i < 2000 && got.find(message(total - 1)) == std::string::npos; ++i) {
        port.Service();
        got += peer.Take();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A length that is a multiple of 100 means no message was cut short.
    ASSERT_EQ(got.size() % 100, 0u);
    int previous = -1;
    for (size_t at = 0; at < got.size(); at += 100) {
        std::string one = got.substr(at, 100);
        // atoi skips the '<' and stops at ':', so "<00042:..." gives 42.
        int n = std::atoi(one.c_str() + 1);
        EXPECT_EQ(one, message(n)) << "a message arrived cut at " << at;
        EXPECT_GT(n, previous) << "out of order at " << at;
        previous = n;
    }
    EXPECT_EQ(previous, total - 1) << "the newest message is never the one dropped";
}

// Each case uses its own device and port, apart from the fixture's; after the device closes, one
// case notices through Service and the other through Read.
TEST_F(SerialLine, ADeviceThatGoesAwayClosesThePort) {
    struct Case {
        const char* noticedBy;
        bool byRead;
    } cases[] = {{"the step's service", false}, {"a read", true}};
    for (const Case& c : cases) {
        PtyPeer device;
        SerialPort line;
        ASSERT_TRUE(line.Open(device.Path()));
        device.Close();
        uint8_t buffer[Serial::kReadChunk];
        if (c.byRead) {
            EXPECT_EQ(line.Read(buffer, sizeof(buffer)), 0) << c.noticedBy;
        } else {
            line.Service();
        }
        EXPECT_TRUE(line.Lost()) << c.noticedBy;
        EXPECT_FALSE(line.IsOpen()) << c.noticedBy;
        // Once lost, the port refuses both directions.
        EXPECT_EQ(line.Write("K999", 4), 0) << c.noticedBy;
        EXPECT_EQ(line.Read(buffer, sizeof(buffer)), 0) << c.noticedBy;
    }
}

TEST_F(SerialLine, FlushLetsTheLastWordOutBeforeTheClose) {
    ASSERT_EQ(port.Write("K999", 4), 4);
    // The test relies on Flush running before Close for the four queued bytes to reach the device.
    port.Flush(100);
    port.Close();
    EXPECT_TRUE(peer.WaitForClose());
    // WaitForClose keeps the bytes it drained in pending, so Take still returns them.
    EXPECT_EQ(peer.Take(), "K999");
    EXPECT_FALSE(port.Lost()) << "closed by its owner, not lost";
}

TEST(PortSetting, NumbersAreSerialPortsAndTextsArePaths) {
    struct Case {
        double number;
        const char* path;
    } numbers[] = {
        {1, "/dev/ttyS0"}, {4, "/dev/ttyS3"}, {3.9, "/dev/ttyS2"}, {0, ""}, {-2, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""}, {1e300, ""},
    };
    // A port number n maps to /dev/ttyS(n-1) with the fraction dropped, so 3.9 gives ttyS2; zero,
    // negative, NaN and huge numbers give an empty path.
    for (const Case& c : numbers) EXPECT_EQ(Serial::DevicePathForPortNumber(c.number), c.path) << c.number;

    Config::Class settings;
    auto number = std::make_shared<Config::ValueNumber>();
    number->name = "mcpComPort";
    number->value = 2;
    settings.AddValue(number);
    auto text = std::make_shared<Config::ValueString>();
    text->name = "pexComPort";
    text->text = "/dev/ttyUSB0";
    settings.AddValue(text);
    // A number setting goes through the same mapping (2 gives ttyS1), a text setting is the path
    // itself, and a missing name or null settings give an empty path.
    EXPECT_EQ(Serial::PortDeviceFromSettings(&settings, "mcpComPort"), "/dev/ttyS1");
    EXPECT_EQ(Serial::PortDeviceFromSettings(&settings, "pexComPort"), "/dev/ttyUSB0");
    EXPECT_EQ(Serial::PortDeviceFromSettings(&settings, "otherComPort"), "");
    EXPECT_EQ(Serial::PortDeviceFromSettings(nullptr, "mcpComPort"), "");
}
