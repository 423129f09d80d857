"""The searches under `shards:` in the config, each run as shard jobs and a merge job."""
import os


def searches(items, data_path, matrix_shape):
    """Per search name, its config entry with the data file's absolute path and its genes
    and conditions as counted in the file; matrix_shape(where, path, conditions) counts."""
    found = {}
    for number, item in enumerate(items):
        path = data_path(item["file"])
        shape = matrix_shape("shards.searches[%d].file" % number, path, item.get("conditions"))
        found[item["name"]] = dict(item, path=path, genes=shape.genes,
                                   conditions=shape.conditions)
    return found


def call(search):
    """The call's arguments from DATAFILE to EPSILON; the data file by its absolute path, by
    which the merge opens it again."""
    return [search["path"], search["genes"], search["conditions"], search["regthreshold"],
            search["MinGene"], search["MinC"], search["epsilon"]]


def traces(name, search):
    return [os.path.join("runs", "shards", name, "trace.%d" % index)
            for index in range(1, search["shards"] + 1)]
