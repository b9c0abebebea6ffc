#!/usr/bin/env node
// Stand-in for ENiGMA½'s oputil.js, the commands msgform uses, checking
// its arguments and input the way the real tool does:
//   mb post FILE          FILE: UTF-8 JSON {to, from, subject, areaTag, body}
//   mb list-confs --areas
//   user info NAME|ID     "Username     : sam (root/SysOp)" and more lines
// Like the real one it reads its configuration from ./config (so it must be
// started in its own directory), looks the addressee up as a user name, then
// as a real name, blind to case, refuses names it cannot find (also "All",
// and "sysop", which ENiGMA½ bans as a user name, so no user has it), and
// exits 0 whether it posted or not. The board lies in config/standin.json:
//   {"areas": {"general": "General"}, "users": [{"id": 2, "userName": "patsy", "realName": "Pat Caller"}]}
// Posted messages are appended to db/standin-posted.jsonl.
'use strict';
const fs = require('fs');

function fail(text) {
    console.error(text);
    process.exit(0); // the real tool reports and still exits 0
}

const args = process.argv.slice(2);
let board;
try {
    board = JSON.parse(fs.readFileSync('./config/standin.json', 'utf8'));
} catch (e) {
    fail('Configuration not found: ./config/config.hjson');
}
// SQLite's LIKE, which the real one looks names up with, folds A-Z only.
const lower = s => s.replace(/[A-Z]/g, c => c.toLowerCase());
const areas = Object.assign({ private_mail: 'Private Mail' }, board.areas);

if (args[0] === 'mb' && args[1] === 'list-confs') {
    console.info('local - Local');
    if (args.includes('--areas'))
        for (const tag of Object.keys(board.areas)) console.info(`  ${tag} - ${board.areas[tag]}`);
    process.exit(0);
}
if (args[0] === 'user' && args[1] === 'info' && args.length === 3) {
    // A number is tried as a user name first, then as an id, as the real one does.
    const wanted = args[2];
    const user = board.users.find(u => lower(u.userName) === lower(wanted)) ||
        (/^\d+$/.test(wanted) ? board.users.find(u => u.id === Number(wanted)) : undefined);
    if (!user) fail('No matching username');
    console.info(`User information:\nUsername     : ${user.userName}${user.id === 1 ? ' (root/SysOp)' : ''}` +
                 `\nReal name    : ${user.realName}\nID           : ${user.id}`);
    process.exit(0);
}
if (args[0] !== 'mb' || args[1] !== 'post' || args.length < 3) {
    console.error('usage: oputil.js mb <action> [<arguments>]');
    process.exitCode = -1;
    return;
}

const file = args[args.length - 1];
let json;
try {
    // Stricter than the real tool, which would turn bad bytes into U+FFFD:
    // a message that is not UTF-8 is a fault of the caller's.
    const text = new TextDecoder('utf-8', { fatal: true }).decode(fs.readFileSync(file));
    json = JSON.parse(text);
} catch (e) {
    fail(e.message);
}
for (const f of ['to', 'from', 'subject', 'body', 'areaTag']) {
    if (typeof json[f] !== 'string') fail(`Missing "${f}" field in message JSON`);
    json[f] = json[f].trim();
    if (json[f].length === 0 && f !== 'subject') fail(`"${json[f]}" is not a valid value for the "${f}" field`);
}
if (!(json.areaTag in areas)) fail(`Area "${json.areaTag}" does not exist`);
if (/[@:]/.test(json.from)) fail('Only local "from" users are currently supported');

const user =
    board.users.find(u => lower(u.userName) === lower(json.to)) ||
    board.users.find(u => lower(u.realName) === lower(json.to));
if (!user) fail(`User "${json.to}" does not exist.`);

fs.appendFileSync('./db/standin-posted.jsonl', JSON.stringify(Object.assign({ localToUserId: user.id }, json)) + '\n');
console.info(`Message from ${json.from} to ${json.to}: "${json.subject}" in ${areas[json.areaTag]}`);
