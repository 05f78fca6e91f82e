// Print jobs through CUPS, against a cupsd of the test's own: its configuration and socket in
// a folder of its own, and a queue whose device is a socket the test listens on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "device/device.h"
#include "device/picture.h"
#include "device/printer.h"
#include "support/run_command.h"

// Handed to posix_spawn below, so that cupsd starts with this process's environment. POSIX leaves
// its declaration to the program.
extern char** environ;

using namespace tov::device;
using tov::testing::runCommand;

namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";

// Takes every connection to a port on 127.0.0.1 and keeps what each one sent: one print job.
class JobListener {
 public:
  // The port is left 0 in the address, so the kernel picks a free one and getsockname reads it
  // back. If a step fails, port_ stays 0 and no thread starts; SetUp checks for that.
  JobListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  // The thread is joined before the socket closes, since run() still polls it. An idle thread sees
  // stop_ within 100 ms; one in the middle of a job first reads that job to its end.
  ~JobListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

  // Waits until the count-th job has come in completely.
  std::optional<std::string> job(std::size_t count, std::chrono::seconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before the first wait too, so a job that came in earlier is returned
    // at once. Counting starts at 1, and a timeout gives an empty optional.
    if (!arrived_.wait_for(lock, timeout, [&] { return jobs_.size() >= count; })) return {};
    return jobs_[count - 1];
  }
  std::size_t jobs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The short timeout is what lets the loop look at stop_ again when nobody connects.
      if (::poll(&p, 1, 100) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string data;
      char buf[65536];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 20000) <= 0) break;
        const ssize_t n = ::read(c, buf, sizeof buf);
        // The sender closing its connection marks the end of the job. Twenty seconds of silence or
        // a read error end it as well, with what has come in so far.
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
      }
      ::close(c);
      // The lock is taken only after the whole job is read, so a waiting test never sees half a
      // job and never waits for the network while holding it.
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(data));
      arrived_.notify_all();
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards jobs_, which the listening thread fills and the test's thread reads.
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
};

// Gives each test a running cupsd with two queues, tovertal as the default and klas3, both sending
// to the listener. A machine where cupsd is absent or cannot start skips the test; a refused
// configuration or a server that never answers fails it.
class PrivateCups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is missing (Debian package cups)";
    // mkdtemp writes the chosen name over the X's, so this must be an array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tovcups-XXXXXX";  // short: the socket path must fit a sockaddr_un
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The backends run as the cupsd user, who must reach the spool.
    std::filesystem::permissions(root_, std::filesystem::perms(0755));
    socket_ = (root_ / "cups.sock").string();
    for (const char* d : {"conf", "spool", "cache", "state", "tmp", "log"})
      std::filesystem::create_directories(root_ / d);
    // cupsd runs as root but will not run its backends and filters as root.
    std::string user = "lp", groupName = "lp", systemGroup = "SystemGroup root\n";
    // Without root cupsd cannot switch to another user, so it is given the user and group that run
    // the test.
    if (::geteuid() != 0) {
      const passwd* pw = ::getpwuid(::geteuid());
      const struct group* gr = ::getgrgid(::getegid());
      ASSERT_TRUE(pw && gr);
      user = pw->pw_name;
      groupName = gr->gr_name;
      systemGroup.clear();  // the test's policy lets anyone administer
    }
    // The stream is a temporary: the file is flushed and closed at the end of the statement,
    // before cupsd reads it. The same holds for the next one.
    std::ofstream(root_ / "conf" / "cupsd.conf")
        << "LogLevel warn\nListen " << socket_ << "\nBrowsing Off\nWebInterface No\n"
        << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    std::ofstream(root_ / "conf" / "cups-files.conf")
        << "User " << user << "\nGroup " << groupName << "\n" << systemGroup
        << "ServerRoot " << (root_ / "conf").string() << "\nRequestRoot "
        << (root_ / "spool").string() << "\nCacheDir " << (root_ / "cache").string()
        << "\nStateDir " << (root_ / "state").string() << "\nTempDir " << (root_ / "tmp").string()
        << "\nErrorLog " << (root_ / "log" / "error_log").string() << "\nAccessLog "
        << (root_ / "log" / "access_log").string() << "\nPageLog "
        << (root_ / "log" / "page_log").string() << "\nPrintcap "
        << (root_ / "state" / "printcap").string() << "\n";

    const std::string conf = (root_ / "conf" / "cupsd.conf").string();
    const std::string files = (root_ / "conf" / "cups-files.conf").string();
    const std::string out = (root_ / "log" / "stdout").string();
    // A configuration cupsd refuses is a fault of the test, not of the machine.
    const auto check = runCommand({kCupsd, "-t", "-c", conf, "-s", files});
    ASSERT_EQ(check.status, 0) << check.output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened first and standard error then made a copy of it, so both land in
    // the one file that log() reads.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // With -f cupsd stays in the foreground, so pid_ is the server itself and waitpid and kill
    // reach it.
    std::vector<std::string> argv = {kCupsd, "-f", "-c", conf, "-s", files};
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which must stay unchanged until the spawn is
    // done. The list ends in a null pointer, as exec wants it.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, kCupsd, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so rc goes to strerror and not errno.
    if (rc != 0) GTEST_SKIP() << "cupsd cannot start: " << std::strerror(rc);

    // The client side: this process and the commands it runs talk to the private cupsd only.
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    ::setenv("HOME", root_.c_str(), 1);  // no lpoptions of the user
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    cupsSetServer(nullptr);  // forget a server an earlier test of this process used

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      int status = 0;
      // A cupsd that has already ended is reaped here. pid_ goes back to 0 so that TearDown does
      // not signal a number that may by then belong to another process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        GTEST_SKIP() << "cupsd cannot start here:\n" << log();
      }
      // Having started is not enough: the queues below can be added only once the server answers
      // on its socket. The words "is not running" do not match this text.
      if (runCommand({"lpstat", "-h", socket_, "-r"}).output.find("is running") != std::string::npos)
        break;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "cupsd does not answer:\n" << log();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(listener_.port(), 0);
    addQueue("tovertal");
    addQueue("klas3");
    lp({"lpadmin", "-d", "tovertal"});
  }

  void TearDown() override {
    // cupsd must be gone before its folder is removed, or it could still write there. TearDown
    // also runs after a skip in SetUp, when root_ may be empty.
    stopCupsd();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  void stopCupsd() {
    // Makes a second call harmless, as when a test has stopped the server itself and TearDown
    // follows. It also keeps kill from getting 0, which would signal the whole process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  // An administration command against the private cupsd: "-h SOCKET" goes after the command.
  void lp(std::vector<std::string> argv) {
    argv.insert(argv.begin() + 1, {"-h", socket_});
    const auto r = runCommand(argv);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(r.status, 0) << argv[0] << ": " << r.output << log();
  }
  void addQueue(const std::string& name) {
    // The socket device sends the job's bytes straight to the listener's port. After -p, the -E
    // option enables the queue and lets it accept jobs.
    lp({"lpadmin", "-p", name, "-v", "socket://127.0.0.1:" + std::to_string(listener_.port()),
        "-E"});
  }
  std::string queuedJobs() { return runCommand({"lpstat", "-h", socket_, "-o"}).output; }

  // Gathered for failure messages. A log file that does not exist adds nothing, and the stream is
  // made anew for each file so that one failure does not spoil the next.
  std::string log() {
    std::string all;
    for (const char* f : {"stdout", "error_log"}) {
      std::ifstream in(root_ / "log" / f);
      std::stringstream s;
      s << in.rdbuf();
      all += s.str();
    }
    return all;
  }

  static std::unique_ptr<PrintDestination> cups(const std::string& text) {
    std::string error;
    auto chosen = parsePrintDestination(text, error);
    EXPECT_TRUE(chosen) << error;
    return makePrintDestination(*chosen, "/", "/");
  }

  static DateTime moment() {
    DateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 22;
    // Half past three: 15.5 * 3600 = 55800 seconds.
    t.secondsOfDay = 15.5 * 3600;
    return t;
  }

  // One page of a report. The new line after the form feed falls on the next page: it moves a
  // following note one line down, but after the last note it makes no page, so two notes give two
  // pages.
  static void note(Printer& p, const std::string& name) {
    p.text("  ");
    p.newLine();
    p.tab(10);
    p.text("Hallo, " + name);
    p.newLine();
    p.formFeed();
    p.newLine();
  }

  std::filesystem::path root_;
  std::string socket_;
  // 0 while there is no server to stop or wait for.
  pid_t pid_ = 0;
  // Built before SetUp and destroyed after TearDown, so the port is open for as long as cupsd may
  // send to it.
  JobListener listener_;
};

TEST_F(PrivateCups, JobsGoAsPdfToTheDefaultDestinationAndToANamedQueue) {
  int n = 0;
  for (const std::string dest : {"cups", "cups:klas3"}) {
    SCOPED_TRACE(dest);
    Printer p(cups(dest));
    p.beginJob("beurtbriefjes", moment());
    note(p, "Anna");
    note(p, "Zo\x89");
    const PrintOutcome out = p.endJob();
    ASSERT_TRUE(out.ok()) << out.error << log();
    EXPECT_EQ(out.pages, 2);
    EXPECT_TRUE(out.file.empty());
    // The listener keeps the jobs of both rounds, so n goes on counting: the second destination
    // waits for job 2.
    const auto job = listener_.job(++n, std::chrono::seconds(30));
    ASSERT_TRUE(job) << "no job came in\n" << log();
    ASSERT_EQ(job->rfind("%PDF-", 0), 0u);
    const auto pdf = root_ / ("job" + std::to_string(n) + ".pdf");
    std::ofstream(pdf, std::ios::binary) << *job;
    const auto text = runCommand({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(text.output.find("Hallo, Anna"), std::string::npos) << text.output;
    // Byte 0x89 of code page 437 must come out of the PDF as the letter ë.
    EXPECT_NE(text.output.find("Hallo, Zoë"), std::string::npos) << text.output;
    EXPECT_EQ(runCommand({"pdfinfo", pdf.string()}).output.find("Pages:           2") !=
                  std::string::npos,
              true);
  }
}

TEST_F(PrivateCups, AQueueMissingOrRefusingOrNoCupsFailsWithItsReasonAndPrintsNothing) {
  // Expects the failure at the first operation and never a second time: later calls, endJob among
  // them, give Dropped. The reason and the fault are still in the outcome.
  auto expectFailure = [&](const std::string& dest, const std::string& why, PrintFault fault) {
    SCOPED_TRACE(dest + ": " + why);
    Printer p(cups(dest));
    p.beginJob("scores", moment());
    EXPECT_EQ(p.text("  "), PrintStatus::Failed);  // the header's test line
    EXPECT_EQ(p.newLine(), PrintStatus::Dropped);
    const PrintOutcome out = p.endJob();
    EXPECT_EQ(out.status, PrintStatus::Dropped);
    EXPECT_NE(out.error.find(why), std::string::npos) << out.error;
    EXPECT_EQ(out.fault, fault);
  };
  expectFailure("cups:lokaal12", "no queue lokaal12", PrintFault::noQueue);

  lp({"cupsreject", "tovertal"});
  expectFailure("cups", "refuses jobs", PrintFault::queueRefuses);
  lp({"cupsaccept", "tovertal"});

  // A queue that goes away while the report prints: told when the job ends.
  {
    Printer p(cups("cups:klas3"));
    p.beginJob("scores", moment());
    note(p, "Anna");
    // The job has begun and its note is already sent, so no operation can have told of the missing
    // queue; endJob is the first to do so and gives Failed, not Dropped.
    lp({"lpadmin", "-x", "klas3"});
    const PrintOutcome out = p.endJob();
    EXPECT_EQ(out.status, PrintStatus::Failed);
    EXPECT_NE(out.error.find("klas3"), std::string::npos) << out.error;
  }

  // Asked while the server still runs, since lpstat needs it for an answer.
  EXPECT_EQ(queuedJobs(), "");
  // klas3 is gone already, so this removes the last queue and leaves no default for plain "cups".
  lp({"lpadmin", "-x", "tovertal"});
  expectFailure("cups", "no default printer", PrintFault::noDefaultPrinter);
  // Stopping the server comes last, because the lp commands above cannot work without it.
  stopCupsd();
  expectFailure("cups", "no CUPS server", PrintFault::noServer);
  EXPECT_EQ(listener_.jobs(), 0u);
}

TEST_F(PrivateCups, APictureGoesAsPdfPagesOfTheirOwnSize) {
  Picture picture;
  for (bool landscape : {true, false}) {
    PicturePage& page = picture.pages.emplace_back();
    page.landscape = landscape;
    page.rect(40, 40, 100, 20, {12, 44, 132});
    page.text(40, 100, 18, landscape ? "Overzicht van Groep 6" : "Voortgang van Zoë");
  }
  Printer p(cups("cups"));
  p.beginJob("voortgang", moment());
  EXPECT_TRUE(p.takesPictures());
  EXPECT_EQ(p.picture(picture), PrintStatus::Sent);
  const PrintOutcome out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error << log();
  EXPECT_EQ(out.pages, 2);
  const auto job = listener_.job(1, std::chrono::seconds(30));
  ASSERT_TRUE(job) << "no job came in\n" << log();
  const auto pdf = root_ / "job1.pdf";
  std::ofstream(pdf, std::ios::binary) << *job;
  const std::string text = runCommand({"pdftotext", pdf.string(), "-"}).output;
  EXPECT_NE(text.find("Overzicht van Groep 6"), std::string::npos) << text;
  EXPECT_NE(text.find("Voortgang van Zoë"), std::string::npos) << text;
  // With a first and last page given, pdfinfo tells the size of each page. The first must be A4 on
  // its side and the second A4 upright, in points.
  const std::string info = runCommand({"pdfinfo", "-f", "1", "-l", "2", pdf.string()}).output;
  EXPECT_NE(info.find("Page    1 size:  841.89 x 595.276"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89"), std::string::npos) << info;
}

// cupsdisable stops a queue's printing but lets it take jobs, unlike cupsreject in the test above.
// So the job succeeds, with queuePaused set, and waits.
TEST_F(PrivateCups, APausedQueueTakesTheJobAndSaysSo) {
  lp({"cupsdisable", "klas3"});
  Printer p(cups("cups:klas3"));
  p.beginJob("scores", moment());
  note(p, "Anna");
  const PrintOutcome out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error << log();
  EXPECT_TRUE(out.queuePaused);
  EXPECT_NE(queuedJobs().find("klas3"), std::string::npos) << "the job waits in the queue";
  EXPECT_EQ(listener_.jobs(), 0u);
  // The queue goes on and the job comes out.
  lp({"cupsenable", "klas3"});
  ASSERT_TRUE(listener_.job(1, std::chrono::seconds(30))) << log();
  // A queue that is not paused says nothing of it.
  Printer q(cups("cups:klas3"));
  q.beginJob("scores", moment());
  note(q, "Bram");
  EXPECT_FALSE(q.endJob().queuePaused);
}

}  // namespace
