/*
 * Runs HttpClient against a real server on the loopback interface and checks what each callback
 * gets, in which order and on which thread. A request goes to one of the client's workers, and its
 * answer comes back as a task in RenderQueue; the callback fires only when the test's thread runs
 * that queue through `wait()`, `runUntil()` or `runPending()`. "/slow" holds its requests until
 * `release()`, so a test can first make workers busy and then send more. Answers are recorded by
 * reference and log lines under a lock, for the checks that follow.
 */
#include "native/Http.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace sparkle {
namespace {

using namespace std::chrono_literals;

// A server on loopback; "/slow" answers only once released, so a short client time-out fires.
class LoopbackServer {
public:
    // All paths are registered before the thread starts to listen, so the handlers are not changed
    // while requests are served.
    LoopbackServer() {
        server_.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"games":[{"name":"Pony"}]})", "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        server_.Get("/icon.png", [](const httplib::Request&, httplib::Response& response) {
            // The length is given because the bytes contain zeros: as a plain C string the body
            // would end after 8 of its 12 bytes.
            response.set_content(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12), "image/png");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            // 5000 bytes, more than each text cap set in the tests below.
            response.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // The wait gives the mutex up while it sleeps, so several requests can be held here
            // together and the counters can be read meanwhile.
            std::unique_lock lock(mutex_);
            ++slowArrivals_;
            // The request counts itself before the comparison, so two held requests give a peak of
            // 2.
            mostAtOnce_ = std::max(mostAtOnce_, ++slowAtOnce_);
            arrived_.notify_all();
            // `isReleased_` is not set back, so a "/slow" request that comes after `release()` is
            // answered at once.
            released_.wait_for(lock, 20s, [this] { return isReleased_; });
            --slowAtOnce_;
            response.set_content("late", "text/plain");
        });
        // The system picks a free port. It is known before the thread starts, so `url()` is right
        // as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from the bind on; wait only so that stop() finds the loop running.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~LoopbackServer() {
        // Held handlers must be let go before the server stops, or the join would wait for them
        // until their 20 seconds run out.
        release();
        server_.stop();
        thread_.join();
    }
    void release() {
        std::lock_guard lock(mutex_);
        isReleased_ = true;
        released_.notify_all();
    }
    // Waits until `count` requests for "/slow" have arrived.
    bool waitForSlowArrivals(int count) {
        std::unique_lock lock(mutex_);
        // `slowArrivals_` only grows, so an arrival before this call is not missed. False means
        // that the time ran out.
        return arrived_.wait_for(lock, 20s, [this, count] { return slowArrivals_ >= count; });
    }
    int slowArrivals() {
        std::lock_guard lock(mutex_);
        return slowArrivals_;
    }
    int mostSlowAtOnce() {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards the flag and the three counters below, which the server's threads and the test's
    // thread share.
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    bool isReleased_ = false;
    int slowArrivals_ = 0;
    int slowAtOnce_ = 0;
    int mostAtOnce_ = 0;
};

// Stands in for the director: tasks posted from workers run on the test's own thread.
class RenderQueue {
public:
    // The function keeps a pointer to this queue, so the queue must outlive each client that was
    // given it.
    PostToRenderThread poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            arrived_.notify_all();
        };
    }
    // Runs tasks until `done` holds. The bound only keeps a broken client from hanging the run.
    bool runUntil(const std::function<bool()>& done) {
        // One deadline for the whole call, not a new one for each task.
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        // `done` is asked before each task, so tasks behind the one that fulfils it stay in the
        // queue for a later call.
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                if (!arrived_.wait_until(lock, giveUp, [this] { return !tasks_.empty(); })) {
                    return false;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Run with the mutex unlocked: a callback may send a request that posts to this queue,
            // and locking the mutex twice on one thread would hang.
            task();
        }
        return true;
    }
    // Only waits, and leaves the tasks where they are. This lets a test hold an answer that has
    // been posted but not yet delivered.
    bool waitForTasks(size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, 20s, [this, count] { return tasks_.size() >= count; });
    }
    void runPending() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            // Takes what is there now and does not wait for more. A task posted while these run
            // stays for the next call.
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) {
            task();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> tasks_;
};

struct Answer {
    // A failed request reports 0, so -1 can only mean that the callback was not called.
    long status = -1;
    std::string header;
    std::string body;
    std::thread::id thread;
};

class HttpTest : public testing::Test {
protected:
    HttpTest() {
        // The sink can be called from a worker, so the lines are kept under a lock. The view is
        // copied, as its text need not outlive the call.
        Log::setSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        });
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "http-XXXXXX").string();
        directory = ::mkdtemp(pattern.data());
    }
    ~HttpTest() override {
        // The sink points into this object, so it must be removed before the members are
        // destroyed.
        Log::setSink({});
        std::filesystem::remove_all(directory);
    }

    // Each call returns a new value, which a test may change before it makes its client. `post`
    // ties the client to this fixture's queue.
    HttpSettings settings() {
        HttpSettings s;
        s.post = queue.poster();
        s.connectTimeout = 2s;
        s.totalTimeout = 10s;
        return s;
    }
    // The callback writes through a reference, so `answer` must live as long as the request can
    // still be answered. The tests declare it before the request, which is therefore destroyed
    // first.
    HttpCallback recordInto(std::optional<Answer>& answer) {
        return [&answer](long status, const std::string& header, const std::string& body) {
            answer = Answer{status, header, body, std::this_thread::get_id()};
        };
    }
    Answer wait(std::optional<Answer>& answer) {
        // Runs whatever is queued on the way, so other requests' callbacks may fire here too.
        // After a time-out the default Answer is returned, so the caller's checks fail on -1
        // instead of throwing.
        EXPECT_TRUE(queue.runUntil([&answer] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }
    bool logged(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The directory is listed in no fixed order, so the tests compare this only with no name or
    // one.
    std::vector<std::string> directoryEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Clients are locals of the tests and are gone before these members, so their workers do not
    // post to a dead queue.
    LoopbackServer server;
    RenderQueue queue;
    std::filesystem::path directory;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(HttpTest, JsonAnswerArrivesOnTheRenderingThread) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    HttpRequest request = client.get(server.url("/feed"), recordInto(answer));
    const Answer got = wait(answer);
    EXPECT_EQ(got.status, 200);
    EXPECT_NE(got.header.find("application/json"), std::string::npos) << got.header;
    EXPECT_EQ(got.body, R"({"games":[{"name":"Pony"}]})");
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    // Once its callback has run, a request is no longer pending, even though the handle still
    // exists.
    EXPECT_FALSE(request.pending());
}

TEST_F(HttpTest, NonSuccessStatusIsReportedWithItsBody) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    HttpRequest request = client.get(server.url("/missing"), recordInto(answer));
    const Answer got = wait(answer);
    EXPECT_EQ(got.status, 404);
    EXPECT_EQ(got.body, "not here");
}

TEST_F(HttpTest, TimeOutReportsNoStatusAndLogsTheAddress) {
    HttpSettings s = settings();
    // Far below the 20 seconds that "/slow" would hold the request, so the client gives up first.
    s.totalTimeout = 300ms;
    HttpClient client(s);
    std::optional<Answer> answer;
    HttpRequest request = client.get(server.url("/slow"), recordInto(answer));
    const Answer got = wait(answer);
    // Only after the answer is in: released earlier, the server could still answer in time with
    // 200.
    server.release();
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.body, "");
    EXPECT_TRUE(logged(server.url("/slow")));
}

TEST_F(HttpTest, RefusedConnectionReportsNoStatusAndLogsTheAddress) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    // Port 9 (discard) has no listener on a test machine.
    HttpRequest request = client.get("http://127.0.0.1:9/feed", recordInto(answer));
    const Answer got = wait(answer);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.header, "");
    EXPECT_EQ(got.body, "");
    EXPECT_TRUE(logged("http://127.0.0.1:9/feed"));
}

TEST_F(HttpTest, TextBodyOverTheCapIsRefused) {
    HttpSettings s = settings();
    s.maxTextBytes = 1000;
    HttpClient client(s);
    std::optional<Answer> answer;
    HttpRequest request = client.get(server.url("/big"), recordInto(answer));
    const Answer got = wait(answer);
    // The server did answer with 200, but a body over the cap counts as a failure and no part of
    // it is passed on.
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.body, "");
    EXPECT_TRUE(logged("larger than 1000 bytes"));
}

TEST_F(HttpTest, DownloadLandsInTheWritableDirectory) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    HttpRequest request = client.download(server.url("/icon.png"), directory, "icon.png", recordInto(answer));
    const Answer got = wait(answer);
    EXPECT_EQ(got.status, 200);
    // For a download the body is the path of the written file, not its content.
    EXPECT_EQ(got.body, (directory / "icon.png").string());
    std::ifstream file(directory / "icon.png", std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    const std::string content = read.str();
    EXPECT_EQ(content, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12));
    // The file is the only entry, so no temporary file has been left beside it.
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpTest, FailedDownloadLeavesNoFile) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    HttpRequest request = client.download(server.url("/missing"), directory, "icon.png", recordInto(answer));
    const Answer got = wait(answer);
    EXPECT_EQ(got.status, 404);
    // A failed download keeps the server's status but passes no body, whereas `get()` hands over
    // the "not here" of the same page.
    EXPECT_EQ(got.body, "");
    EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(HttpTest, DownloadRefusesFileNamesThatAreNotPlain) {
    HttpClient client(settings());
    // The last name needs its length, or it would end at the zero byte and become a plain "a".
    for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                    std::string("../up.png"), std::string("a\\b"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HttpClient::checkFileName(name).ok());
        std::optional<Answer> answer;
        HttpRequest request = client.download(server.url("/icon.png"), directory, name, recordInto(answer));
        // A refused name is still answered through the queue like any other request, so the caller
        // has one path for all failures.
        const Answer got = wait(answer);
        EXPECT_EQ(got.status, 0);
        EXPECT_TRUE(directoryEntries().empty());
    }
    EXPECT_TRUE(logged("refused"));
    // Two dots are refused only as the whole name, not at the start of a longer one.
    EXPECT_TRUE(HttpClient::checkFileName("..icon.png").ok());

    // An empty directory is refused as well, even with a good file name.
    std::optional<Answer> noDirectory;
    HttpRequest request = client.download(server.url("/icon.png"), {}, "icon.png", recordInto(noDirectory));
    EXPECT_EQ(wait(noDirectory).status, 0);
}

TEST_F(HttpTest, OwnerGoneBeforeCompletionHearsNothing) {
    std::optional<Answer> answer;
    {
        HttpClient client(settings());
        {
            // "/slow" cannot answer before `release()`, so the request is sure to be unanswered
            // when this scope ends and destroys it.
            HttpRequest request = client.get(server.url("/slow"), recordInto(answer));
            EXPECT_TRUE(request.pending());
        }
        server.release();
    } // the client waits for its workers here
    // The workers are done, so anything they were going to post is in the queue by now; running it
    // shows that the callback stays silent.
    queue.runPending();
    EXPECT_FALSE(answer.has_value());
}

TEST_F(HttpTest, AnswerWaitingInTheQueueIsDroppedWhenTheOwnerLeaves) {
    HttpClient client(settings());
    std::optional<Answer> answer;
    // Held by pointer so that it can be destroyed at a chosen moment, between the posting of the
    // answer and its delivery.
    auto request = std::make_unique<HttpRequest>(client.get(server.url("/feed"), recordInto(answer)));
    // The answer is already posted here, so whether the owner is still there has to be decided
    // when the task runs, not when it is posted.
    ASSERT_TRUE(queue.waitForTasks(1));
    request.reset();
    queue.runPending();
    EXPECT_FALSE(answer.has_value());
}

TEST_F(HttpTest, AFewWorkersServeABurstOfRequestsInTurn) {
    // Five slow requests on two workers: two reach the server, the rest wait in the queue, and
    // all five are answered once the server lets go.
    HttpSettings pool = settings();
    pool.workerCount = 2;
    HttpClient client(pool);
    // Sized once and not grown, since each callback holds a reference to its element and growing
    // the vector would move them.
    std::vector<std::optional<Answer>> answers(5);
    // The handles must be kept, because destroying one silences its callback.
    std::vector<HttpRequest> requests;
    for (auto& answer : answers) {
        requests.push_back(client.get(server.url("/slow"), recordInto(answer)));
    }
    // Both workers are now held, so the other three requests can only be waiting in the client.
    ASSERT_TRUE(server.waitForSlowArrivals(2));
    server.release();
    EXPECT_TRUE(queue.runUntil([&answers] {
        return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.has_value(); });
    }));
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.value_or(Answer{}).status, 200);
    }
    EXPECT_EQ(server.slowArrivals(), 5);
    // Two were held together before the release, and a third at any moment would mean more workers
    // than asked for.
    EXPECT_LE(server.mostSlowAtOnce(), 2);
}

TEST_F(HttpTest, AFullQueueRefusesTheRequest) {
    HttpSettings small = settings();
    small.workerCount = 1;
    small.maxQueuedRequests = 1;
    HttpClient client(small);
    std::optional<Answer> running, waiting, refused;
    HttpRequest first = client.get(server.url("/slow"), recordInto(running));
    ASSERT_TRUE(server.waitForSlowArrivals(1)); // the worker is busy with it
    // Takes the single place in the queue, so the order of these two calls decides which one is
    // refused.
    HttpRequest second = client.get(server.url("/feed"), recordInto(waiting));
    HttpRequest third = client.get(server.url("/feed"), recordInto(refused));
    // Answered while the only worker is still held, so a refusal does not need a worker. The limit
    // counts waiting requests, not the running one.
    EXPECT_EQ(wait(refused).status, 0);
    EXPECT_TRUE(logged("refused: 1 requests are already waiting"));
    server.release();
    EXPECT_EQ(wait(running).status, 200);
    EXPECT_EQ(wait(waiting).status, 200);
}

TEST_F(HttpTest, BackgroundRequestsWaitBehindNormalOnesAndNeverTakeTheLastWorker) {
    // Three background requests that hang on two workers: one runs, and a normal request still
    // finds the other worker free.
    HttpSettings pool = settings();
    pool.workerCount = 2;
    HttpClient client(pool);
    std::vector<std::optional<Answer>> background(3);
    std::vector<HttpRequest> requests;
    for (auto& answer : background) {
        requests.push_back(
            client.get(server.url("/slow"), recordInto(answer), HttpRequestOptions::fireAndForget()));
    }
    ASSERT_TRUE(server.waitForSlowArrivals(1));
    std::optional<Answer> feed;
    HttpRequest normal = client.get(server.url("/feed"), recordInto(feed));
    EXPECT_EQ(wait(feed).status, 200);
    // The normal request has been there and back while the other two background requests still
    // wait, although a worker was free for them.
    EXPECT_EQ(server.slowArrivals(), 1);
    server.release();
    EXPECT_TRUE(queue.runUntil([&background] {
        return std::all_of(background.begin(), background.end(), [](const auto& a) { return a.has_value(); });
    }));
}

TEST_F(HttpTest, ANormalRequestSentAfterABackgroundOneIsServedFirst) {
    HttpSettings one = settings();
    one.workerCount = 1;
    HttpClient client(one);
    std::vector<std::string> order;
    auto note = [&order](const char* name) {
        // The name is copied into the callback, as the parameter is gone by the time it runs; the
        // list is shared.
        return [&order, name](long, const std::string&, const std::string&) { order.emplace_back(name); };
    };
    HttpRequest busy = client.get(server.url("/slow"), note("busy"));
    ASSERT_TRUE(server.waitForSlowArrivals(1)); // the one worker is taken
    // Sent before the normal request but expected after it: both wait for the one worker, and the
    // normal one overtakes.
    HttpRequest later =
        client.get(server.url("/big"), note("background"), HttpRequestOptions::fireAndForget());
    HttpRequest first = client.get(server.url("/missing"), note("normal"));
    server.release();
    EXPECT_TRUE(queue.runUntil([&order] { return order.size() == 3; }));
    // With one worker the answers are posted in the order they were served, so the list shows that
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"busy", "normal", "background"}));
}

TEST_F(HttpTest, ARequestMayAskForASmallerCapNeverALargerOne) {
    HttpSettings s = settings();
    s.maxTextBytes = 4000;
    HttpClient client(s);
    // The smaller of the two caps holds: min(1000, 4000) = 1000 and min(100000, 4000) = 4000. The
    // 5000 bytes would have fitted into 100000, so the second failure shows that the larger wish
    // is not granted.
    for (size_t cap : {size_t(1000), size_t(100000)}) {
        HttpRequestOptions options;
        options.maxBytes = cap;
        std::optional<Answer> answer;
        HttpRequest request = client.get(server.url("/big"), recordInto(answer), options);
        EXPECT_EQ(wait(answer).status, 0) << cap;
    }
    EXPECT_TRUE(logged("larger than 1000 bytes"));
    EXPECT_TRUE(logged("larger than 4000 bytes"));
}

TEST_F(HttpTest, HeldAnswersArriveOnlyWhenTheHostAsksInTheOrderTheRequestsWereSent) {
    HttpSettings s = settings();
    s.delivery = HttpDelivery::WhenTheHostAsks;
    HttpClient client(s);
    std::vector<std::pair<std::string, long>> answers;
    auto note = [&answers](const char* name) {
        return [&answers, name](long status, const std::string&, const std::string&) {
            answers.emplace_back(name, status);
        };
    };
    // The slow one never answers in time: it counts as timed out, and is stopped.
    HttpRequest slow = client.get(server.url("/slow"), note("slow"));
    HttpRequest feed = client.get(server.url("/feed"), note("feed"));
    // Refused without being sent, yet it keeps its place: its answer is held and comes third.
    HttpRequest refused = client.download(server.url("/icon.png"), directory, "../up.png", note("refused"));
    ASSERT_TRUE(server.waitForSlowArrivals(1));
    // Running the queue is not enough in this mode, because nothing is handed over before
    // `deliverAnswers()` is called.
    queue.runPending();
    EXPECT_TRUE(answers.empty());
    // The argument limits how long unfinished requests may still take. "slow" is reported first,
    // although "feed" had its answer long before, since the order is that of sending.
    client.deliverAnswers(300ms);
    queue.runPending();
    EXPECT_EQ(answers,
              (std::vector<std::pair<std::string, long>>{{"slow", 0}, {"feed", 200}, {"refused", 0}}));
    // The time in the message is the one given to `deliverAnswers()`, not the 10 seconds from the
    // settings.
    EXPECT_TRUE(logged("HTTP: GET " + server.url("/slow") + " failed: no answer within 300 ms"));

    // Nothing more arrives for those; a request sent later waits for the next call.
    server.release();
    std::optional<Answer> next;
    HttpRequest again = client.get(server.url("/feed"), recordInto(next));
    client.deliverAnswers(10s);
    queue.runPending();
    // Still three: the late answer of "/slow", set free by the release, must not reach its
    // callback a second time.
    EXPECT_EQ(answers.size(), 3u);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->status, 200);
}

TEST_F(HttpTest, TheLongestFileNamesDownload) {
    // The temporary file's name does not grow with the file's.
    HttpClient client(settings());
    // Common file systems allow 255 bytes in a name. At 248 a temporary name made by adding more
    // than 7 characters would already be too long, and at 255 any addition would.
    for (size_t length : {size_t(248), size_t(255)}) {
        const std::string name = std::string(length - 4, 'i') + ".png";
        std::optional<Answer> answer;
        HttpRequest request = client.download(server.url("/icon.png"), directory, name, recordInto(answer));
        const Answer got = wait(answer);
        EXPECT_EQ(got.status, 200) << length;
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{name});
        // Removed so that the next round again finds a single entry.
        std::filesystem::remove(directory / name);
    }
}

} // namespace
} // namespace sparkle
