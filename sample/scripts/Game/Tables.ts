// Configuration tables with text payloads, as the host's reader hands them over: the struct row
// (id 0) names each field and its config type, and each data row's payload is one CSV record.
import { Quorvalin } from 'host';

export type Row = Record<string, unknown>;

function utf8(buffer: ArrayBuffer): string {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let i = 0; i < bytes.length; ) {
    let c = bytes[i++];
    if (c >= 0xf0) c = ((c & 7) << 18) | ((bytes[i++] & 63) << 12) | ((bytes[i++] & 63) << 6) | (bytes[i++] & 63);
    else if (c >= 0xe0) c = ((c & 15) << 12) | ((bytes[i++] & 63) << 6) | (bytes[i++] & 63);
    else if (c >= 0xc0) c = ((c & 31) << 6) | (bytes[i++] & 63);
    text += String.fromCodePoint(c);
  }
  return text;
}

/// The fields of one record, split by the host's CSV dialect: double quotes group, and a doubled one
/// inside them is one.
function fields(text: string): string[] {
  const out = { value: [] as string[] };
  Quorvalin.Framework.Config.ConfigUtils.SplitString(text, out);
  return out.value;
}

function value(type: string, text: string): unknown {
  if (type.endsWith('[][]')) {
    const element = type.slice(0, -4);
    return text === '' ? [] : text.split('],[').map((row) => value(`${element}[]`, row));
  }
  if (type.endsWith('[]')) {
    const bare = text.replace(/[[\]]/g, '');
    return bare === '' ? [] : bare.split(',').map((part) => value(type.slice(0, -2), part));
  }
  if (type === 'int' || type === 'int64') return text === '' ? 0 : parseInt(text, 10);
  if (type === 'float') return text === '' ? 0 : parseFloat(text);
  return text;
}

/// Every record of `table` in the database `dbName` of the asset list (the hot-fix copy first), by id.
export function readTable(dbName: string, table: string): Map<number, Row> {
  const rows = new Map<number, Row>();
  const assets = Quorvalin.Framework.AssetMgr.Instance;
  if (!assets) return rows;
  const hotfix = { value: false };
  const path = assets.GetSqliteDbPath(dbName, hotfix);
  const packaged = !hotfix.value;
  const reader = Quorvalin.Framework.SQLiteForTs;
  const [names, types, defaults] = Quorvalin.Framework.Config.ConfigUtils.SplitString(
    utf8(reader.getDbRowDataById(path, table, 0, packaged)),
    '/~',
  );
  if (types === undefined) return rows;
  const nameList = names.split(',');
  const typeList = types.split(',');
  const defaultList = fields(defaults ?? '');
  for (const [id, payload] of reader.getDbAllData(path, table, packaged)) {
    const row: Row = { id };
    fields(utf8(payload)).forEach((text, i) => {
      if (i < nameList.length) row[nameList[i]] = value(typeList[i], text === '' ? defaultList[i] ?? '' : text);
    });
    rows.set(id, row);
  }
  return rows;
}
