package miners.report;

import static org.junit.Assert.assertEquals;

import java.util.List;
import miners.ExpressionMatrix;
import miners.RegCluster;
import org.junit.Test;

public class ClusterExportTest {
    private static final ExpressionMatrix MATRIX = new ExpressionMatrix(
            new float[][] {{1, 2, 3}, {3, 2, 1}, {0, 5, 9}},
            List.of("YAL001C", "say \"hi\"", "YBR\\7"), List.of("t0", "t1", "t2"));
    private static final List<Cluster> RANKED = List.of(
            new Cluster(4, new RegCluster(new int[] {2, 0}, new int[] {0, 2}, new int[] {1})),
            new Cluster(0, new RegCluster(new int[] {1, 2}, new int[] {1}, new int[0])));

    @Test
    public void tsvHasOneClusterPerLineWithChainOrderAndNames() {
        assertEquals(ClusterExport.TSV_HEADER
                + "1\t4\t3\t2\t6\t2,0\tt2,t0\t0,2\tYAL001C,YBR\\7\t1\tsay \"hi\"\n"
                + "2\t0\t1\t2\t2\t1,2\tt1,t2\t1\tsay \"hi\"\t\t\n",
                ClusterExport.tsv(RANKED, MATRIX));
    }

    @Test
    public void jsonEscapesNames() {
        assertEquals("[\n"
                + "  {\"rank\": 1, \"cluster\": 4, \"genes\": 3, \"conditions\": 2, \"size\": 6,"
                + " \"chain\": [2, 0], \"chain_names\": [\"t2\", \"t0\"],"
                + " \"p_members\": [0, 2], \"p_members_names\": [\"YAL001C\", \"YBR\\\\7\"],"
                + " \"n_members\": [1], \"n_members_names\": [\"say \\\"hi\\\"\"]},\n"
                + "  {\"rank\": 2, \"cluster\": 0, \"genes\": 1, \"conditions\": 2, \"size\": 2,"
                + " \"chain\": [1, 2], \"chain_names\": [\"t1\", \"t2\"],"
                + " \"p_members\": [1], \"p_members_names\": [\"say \\\"hi\\\"\"],"
                + " \"n_members\": [], \"n_members_names\": []}\n"
                + "]\n", ClusterExport.json(RANKED, MATRIX));
    }
}
