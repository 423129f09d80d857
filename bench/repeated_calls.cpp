// Makes the same library call many times in one process, through the exported JNI entry as
// a JVM would, and reports the resident memory along the way: repeated calls must keep no
// memory. The libraries' standard output is discarded; the report goes to standard error.
//
//   repeated-calls COUNT quorant DATAFILE CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE RULEFILE
//   repeated-calls COUNT belmise DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC
//                  EPSILON RESULTFILE
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/file_owner.h"
#include "drivers/driver_arguments.h"
#include "tests/common/minimal_jni_env.h"
#include "belmise/jni_entry.h"
#include "quorant/jni_entry.h"

namespace {

long residentKilobytes() {
    long pages = 0, resident = 0;
    common::FileOwner statm = common::openFile("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    if (std::fscanf(statm.get(), "%ld %ld", &pages, &resident) != 2) resident = -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool parseArguments(char** argv, const char* library, jint* ints, jdouble* doubles) {
    if (std::strcmp(library, "quorant") == 0) {
        for (int i = 0; i < 6; ++i)
            if (!parseInt(argv[i], &ints[i])) return false;
        return true;
    }
    return parseInt(argv[0], &ints[0]) && parseInt(argv[1], &ints[1]) &&
           parseDouble(argv[2], &doubles[0]) && parseInt(argv[3], &ints[2]) &&
           parseInt(argv[4], &ints[3]) && parseDouble(argv[5], &doubles[1]);
}

// One call; the output files are removed afterwards so that appending does not fill the disk.
void callOnce(JNIEnv* env, bool quorant, char** argv, const jint* n, const jdouble* d) {
    jstring data = MinimalJniEnv::toJString(argv[0]);
    jstring out = MinimalJniEnv::toJString(argv[7]);
    if (quorant) {
        Java_classifiers_RCBTClassifier_constructTopKRules(env, nullptr, data, n[0], n[1], n[2],
                                                           n[3], n[4], n[5], out);
        std::remove("status.tmp");
    } else {
        Java_clusterers_RegClusterer_getRegCluster(env, nullptr, data, n[0], n[1], d[0], n[2],
                                                   n[3], d[1], out);
    }
    std::remove(argv[7]);
}

}  // namespace

int main(int argc, char** argv) {
    jint ints[6] = {};
    jdouble doubles[2] = {};
    long count = argc == 11 ? std::strtol(argv[1], nullptr, 10) : 0;
    bool quorant = argc == 11 && std::strcmp(argv[2], "quorant") == 0;
    if (count < 1 || (!quorant && std::strcmp(argv[2], "belmise") != 0) ||
        !parseArguments(argv + 4, argv[2], ints, doubles)) {
        std::fputs("usage: repeated-calls COUNT quorant|belmise DATAFILE ARGUMENTS... OUTFILE\n",
                   stderr);
        return 2;
    }
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    MinimalJniEnv jni;
    long before = residentKilobytes(), afterTen = before;
    for (long call = 1; call <= count; ++call) {
        callOnce(jni.env(), quorant, argv + 3, ints, doubles);
        if (call == 10) afterTen = residentKilobytes();
        if (call == 1 || call == 10 || call % 100 == 0 || call == count)
            std::fprintf(stderr, "after %ld calls: %ld KB resident\n", call, residentKilobytes());
    }
    std::fprintf(stderr,
                 "growth from call 10 to call %ld: %ld KB (resident before the first: %ld KB)\n",
                 count, residentKilobytes() - afterTen, before);
    return 0;
}
