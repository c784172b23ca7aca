// Flash Player 7's XMLSocket: a socket that exchanges XML with a server.
// A declaration for the compiler: the player itself defines the class.
intrinsic class XMLSocket {
    function XMLSocket();
    function close():Void;
    function connect(host:String, port:Number):Boolean;
    function send(data:Object):Void;
    function onClose():Void;
    function onConnect(success:Boolean):Void;
    function onData(source:String):Void;
    function onXML(source:XML):Void;
}
