"""The counts a miner's call takes, read from its data file: rows per class and the item
range of a transactions file, genes and conditions of an expression matrix. Both files start
with a header that ends with the first line beginning with `@data`; values and items are
separated by commas and/or white space, as the libraries read them."""
import re
from collections import namedtuple

# class_rows: rows per class label, in the order the labels first appear.
TransactionCounts = namedtuple("TransactionCounts", "class_rows numitems")
MatrixShape = namedtuple("MatrixShape", "genes conditions")

LEADING_INTEGER = re.compile(rb"[ \t]*([+-]?[0-9]+)")


class DataError(Exception):
    pass


def integer_of(token):
    """The token's value as C's atoi reads it: a token that is no number reads as 0."""
    match = LEADING_INTEGER.match(token)
    return int(match.group(1)) if match else 0


def data_rows(path):
    """The token lists of the lines after the header, one at a time; lines without tokens
    are skipped."""
    try:
        with open(path, "rb") as data:
            for line in data:
                if line.startswith(b"@data"):
                    break
            else:
                raise DataError("%s: no line beginning with \"@data\"" % path)
            for line in data:
                row = line.replace(b",", b" ").split()
                if row:
                    yield row
    except OSError:
        raise DataError("%s: cannot open for reading" % path) from None


def transaction_counts(path):
    """Rows per class label (the last token of a row) and NUMITEMS, one more than the
    largest item."""
    class_rows = {}
    largest_item = 0
    for row in data_rows(path):
        label = integer_of(row[-1])
        class_rows[label] = class_rows.get(label, 0) + 1
        largest_item = max([largest_item] + [integer_of(item) for item in row[:-1]])
    if not class_rows:
        raise DataError("%s: no data rows" % path)
    return TransactionCounts(class_rows, largest_item + 1)


def matrix_shape(path, conditions=None):
    """Genes and conditions of a matrix. Without conditions given, the first data line
    holds one gene; a file whose genes span lines needs them given."""
    values = 0
    for row in data_rows(path):
        conditions = conditions or len(row)
        values += len(row)
    if not values:
        raise DataError("%s: no data rows" % path)
    if values % conditions:
        raise DataError("%s: %d values are no whole number of genes of %d conditions"
                        % (path, values, conditions))
    return MatrixShape(values // conditions, conditions)
