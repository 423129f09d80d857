// Stand-alone driver: one call of the reg-cluster miner with the arguments of
// RegClusterer.getRegCluster, in the same order, made as the JNI entry makes it.
// Exit status: 0 after a run, 1 when the call rejected its input, 2 for a usage error.
#include "drivers/minimal_jni.h"
#include "reg_cluster/jni_entry.h"

static const char usage[] =
    "usage: belmise-run DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON "
    "RESULTFILE\n"
    "Mines the reg-clusters of the expression matrix DATAFILE and writes them to RESULTFILE.\n";

int main(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(usage, stdout);
        return 0;
    }
    jint numGenes = 0, numConditions = 0, minGene = 0, minC = 0;
    jdouble regthreshold = 0, epsilon = 0;
    bool valid = argc == 9 && parseInt(argv[2], &numGenes) && parseInt(argv[3], &numConditions) &&
                 parseDouble(argv[4], &regthreshold) && parseInt(argv[5], &minGene) &&
                 parseInt(argv[6], &minC) && parseDouble(argv[7], &epsilon);
    if (!valid) {
        std::fputs(usage, stderr);
        return 2;
    }
    MinimalJniEnv jni;
    bool done = reg_cluster::getRegClusterCall(jni.env(), MinimalJniEnv::toJString(argv[1]),
                                               numGenes, numConditions, regthreshold, minGene, minC,
                                               epsilon, MinimalJniEnv::toJString(argv[8]));
    return done ? 0 : 1;
}
