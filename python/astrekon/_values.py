"""Results as values: to_dict() on every result type, and pandas DataFrames of sequences of
results and of the arrays of many moments, with a UTC datetime column."""

import math as _math

import numpy as _np


def _frame_of_arrays(arrays):
    """The DataFrame of a PositionArrays (see PositionArrays.to_dataframe)."""
    import pandas
    columns = {}
    moments = arrays._moments
    if moments is not None:
        for name in moments.dtype.names:
            columns[name] = moments[name]
    for body in arrays:
        records = arrays[body]
        for name in records.dtype.names:
            columns[f"{body.lower()}_{name}"] = records[name]
    if arrays.moon is not None:
        for name in arrays.moon.dtype.names:
            columns[f"moon_own_{name}"] = arrays.moon[name]
    frame = pandas.DataFrame(columns)
    if moments is not None and "jd_ut" in moments.dtype.names:
        frame.insert(0, "time", _utc_times(moments["jd_ut"]))
    return frame


def _utc_times(jd_ut):
    """A pandas column of UTC datetimes (NaT outside pandas's years) of Julian days in UT."""
    import pandas
    days = _np.asarray(jd_ut, dtype=_np.float64)
    return pandas.to_datetime(days - 2440587.5, unit="D", origin="unix", utc=True,
                              errors="coerce")


def to_dataframe(results):
    """A pandas DataFrame of a sequence of results (events, aspect events, positions' bodies,
    chart bodies, ...), one row each from its to_dict(), with a "time" column of UTC datetimes
    where the results carry a jd_ut.  ImportError when pandas is not installed (Debian's
    python3-pandas); TypeError for an item without to_dict()."""
    import pandas
    rows = []
    for k, item in enumerate(results):
        if not hasattr(item, "to_dict"):
            raise TypeError(f"results[{k}] is a {type(item).__name__}, which has no to_dict()")
        rows.append(item.to_dict())
    frame = pandas.DataFrame(rows)
    if "jd_ut" in frame.columns:
        frame.insert(0, "time", _utc_times(frame["jd_ut"].astype(float).fillna(_math.nan)))
    return frame
