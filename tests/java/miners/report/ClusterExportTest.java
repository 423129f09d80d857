package miners.report;

import static org.junit.Assert.assertEquals;

import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import java.util.List;
import miners.ExpressionMatrix;
import miners.RegCluster;
import org.junit.Test;

/** Cluster 1 (6 cells) ranks before cluster 0 (2 cells); they share too little to be one family. */
public class ClusterExportTest {
    private static final ExpressionMatrix MATRIX = new ExpressionMatrix(
            new float[][] {{1, 2, 3}, {3, 2, 1}, {0, 5, 9}},
            List.of("YAL001C", "say \"hi\"", "YBR\\7"), List.of("t0", "t1", "t2"));
    private static final Analysis ANALYSIS = new Analysis(MATRIX, List.of(
            new RegCluster(new int[] {1, 2}, new int[] {1}, new int[0]),
            new RegCluster(new int[] {2, 0}, new int[] {0, 2}, new int[] {1})),
            new Coherence(MATRIX, 50, 1), Ranking.SIZE, 0.5);

    private static String score(int cluster) {
        return ClusterExport.twoDecimals(ANALYSIS.scores[cluster].z);
    }

    @Test
    public void tsvKeepsItsColumnsAndAddsFamilyAndScoreInFamilyOrder() {
        assertEquals(ClusterExport.TSV_HEADER
                + "1\t1\t3\t2\t6\t2,0\tt2,t0\t0,2\tYAL001C,YBR\\7\t1\tsay \"hi\"\t1\t" + score(1)
                + "\n2\t0\t1\t2\t2\t1,2\tt1,t2\t1\tsay \"hi\"\t\t\t2\t" + score(0) + "\n",
                ClusterExport.tsv(ANALYSIS));
    }

    @Test
    public void jsonHoldsTheSameRecordsWithNamesIntact() {
        JsonArray records = JsonParser.parseString(ClusterExport.json(ANALYSIS)).getAsJsonArray();
        assertEquals(2, records.size());
        JsonObject first = records.get(0).getAsJsonObject();
        assertEquals(1, first.get("cluster").getAsInt());
        assertEquals(1, first.get("family").getAsInt());
        assertEquals("[\"YAL001C\",\"YBR\\\\7\"]", first.get("p_members_names").toString());
        assertEquals("[\"say \\\"hi\\\"\"]", first.get("n_members_names").toString());
        assertEquals("[2,0]", first.get("chain").toString());
    }
}
