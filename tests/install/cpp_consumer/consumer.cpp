// Mines the bundled samples through the installed C++ API; the libraries' lines go to a log.
//   consumer SAMPLES_DIR WORK_DIR
#include <miners/belmise.h>
#include <miners/quorant.h>

#include <cstdio>
#include <memory>
#include <string>

// Deleter for the log's unique_ptr, so the log is closed when main returns, after all three calls
// have written to it.
struct CloseFile {
    void operator()(FILE* file) const { std::fclose(file); }
};

int main(int argc, char** argv) {
    // Exactly two arguments are expected; any other count exits with 2, and a log that cannot be
    // opened exits with 1.
    if (argc != 3) return 2;
    std::string samples = argv[1], work = argv[2];
    std::string log = work + "/calls.log", rules = work + "/rules.txt",
                status = work + "/status.txt", clusters = work + "/clusters.txt",
                matrix = samples + "/matrix.txt", transactions = samples + "/transactions.txt";
    std::unique_ptr<FILE, CloseFile> out(std::fopen(log.c_str(), "w"));
    if (out == nullptr) return 1;
    int found = miners::mineRegClusters(
        {matrix.c_str(), 8, 5, 0.2, 3, 3, 0.2, clusters.c_str(), 1}, out.get());
    bool mined = miners::mineRuleGroups(
        {transactions.c_str(), 1, 3, 6, 6, 13, 3, rules.c_str(), status.c_str()}, out.get());
    // The third call names a matrix that does not exist; its answer and lastRegClustersError() are
    // printed.
    int refused = miners::mineRegClusters(
        {"no/such/matrix.txt", 8, 5, 0.2, 3, 3, 0.2, clusters.c_str(), 1}, out.get());
    std::printf("%d clusters, rule groups %s, then %d: %s\n", found, mined ? "mined" : "refused",
                refused, miners::lastRegClustersError());
    // Returns 0 whatever the calls answered.
    return 0;
}
